// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The wait cursor while a command that can take long works, and never over
// the boxes a command shows afterwards.

#include <QAbstractItemModel>
#include <QCursor>
#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ui/error_box.h"
#include "ui/list_selection.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// The cursor the program puts over all its windows, -1 for none.
int ProgramCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
}

class BusyCursorTest : public WindowTest {
  protected:
    void SetUp() override {
        WriteStandardCatalogue();
        Open();
        // Every refill of the list and every selection change of a command
        // happen while it works.
        QObject::connect(List()->model(), &QAbstractItemModel::modelReset, window.get(),
                         [this] { seen.push_back(ProgramCursor()); });
        QObject::connect(window->findChild<ListSelection*>(), &ListSelection::changed, window.get(),
                         [this] { seen.push_back(ProgramCursor()); });
    }
    std::vector<int> seen;
};

TEST_F(BusyCursorTest, SortFindAddAndDeleteWorkUnderTheWaitCursor) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* button;
    };
    const Case cases[] = {
        {"sort", [] {}, "btnSort"},
        {"find", [this] { TypeInto("edtSearch", U("полка")); }, "btnSearch"},
        {"add",
         [this] {
             Click("btnAdd");
             TypeInto("edtAVTOR", U("Гоголь Н.В."));
             TypeInto("edtNAME", U("Нос"));
         },
         "btnGo"},
        {"delete",
         [this] {
             ClickRow(0);
             answers.push_back(true);
             Click("btnDel");
         },
         "btnGo"},
    };
    for (const Case& c : cases) {
        c.prepare();
        seen.clear();
        Click(c.button);
        EXPECT_FALSE(seen.empty()) << c.what;
        for (int shape : seen) EXPECT_EQ(shape, Qt::WaitCursor) << c.what;
        EXPECT_EQ(ProgramCursor(), -1) << c.what << ": the cursor stayed";
    }
}

TEST_F(BusyCursorTest, AFailedExitAsksWithTheNormalCursor) {
    // A directory in the book file's place cannot be replaced.
    const std::filesystem::path book = DataPath("bBook.tmw");
    std::filesystem::remove(book);
    std::filesystem::create_directory(book);
    std::ofstream(book / "keep") << "x";

    std::vector<int> atBoxes;
    SetErrorBox([&atBoxes](const QString&) { atBoxes.push_back(ProgramCursor()); });
    window->SetQuestion([&atBoxes](const QString&, bool) {
        atBoxes.push_back(ProgramCursor());
        return false;
    });
    Click("btnExit");
    EXPECT_EQ(atBoxes, (std::vector<int>{-1, -1}));  // the error box, then the question
    EXPECT_EQ(ProgramCursor(), -1);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace tomewise::ui::testing
