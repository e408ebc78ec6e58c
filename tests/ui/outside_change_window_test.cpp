// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Another program replaces the book file while the window is open: the
// window shows that version instead of writing its own over it.

#include <QTest>
#include <filesystem>

#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

const std::vector<const char*> kOutsideLines = {"1", "1$Другой$Пришла с другого компьютера$2001$1$0"};

class OutsideChangeWindowTest : public StandardWindowTest {
  protected:
    // As a sync client does: a new file renamed over the old one.
    void ReplaceBookFileFromOutside() {
        WriteFile("incoming", DataFile(kOutsideLines));
        std::filesystem::rename(DataPath("incoming"), DataPath("bBook.tmw"));
    }
};

// Kept beside the outside version: the books the window held.
std::string KeptName(const QString& said) {
    const QString prefix = U("сохранены в файле ");
    const int at = said.indexOf(prefix);
    if (at < 0) return {};
    const int from = at + prefix.size();
    return said.mid(from, said.indexOf(QLatin1Char('.'), from + 10) - from).toStdString();
}

TEST_F(OutsideChangeWindowTest, ApplyShowsTheOutsideVersionAndKeepsTheWindowsBooksBesideIt) {
    // An edit the window holds, then a delete, whose save meets the outside version.
    ClickRow(0);
    Click("btnEdit");
    TypeInto("edtAVTOR", U("Кто-то другой"));
    Click("btnGo");
    ReplaceBookFileFromOutside();
    ClickRow(1);
    answers.push_back(true);
    Click("btnDel");
    Click("btnGo");
    EXPECT_EQ(
        Status(),
        U("Файл bBook.tmw изменён другой программой; показана его новая версия, команда не выполнена."));
    // The box that follows names the file that keeps the window's books.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errorBoxes.empty(); }, 5000));
    const QString said = errorBoxes[0];
    EXPECT_TRUE(
        said.startsWith(U("Файл bBook.tmw изменён другой программой и не перезаписан; книги этого окна "
                          "сохранены в файле bBook.tmw.window-")))
        << said.toStdString();
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
    EXPECT_FALSE(std::filesystem::exists(DataPath("bBook.tmw.bak")));
    const std::string kept = KeptName(said);
    ASSERT_FALSE(kept.empty()) << said.toStdString();
    EXPECT_NE(ReadFile(kept.c_str()).find(Cp1251("1$Кто-то другой$Война и мир")), std::string::npos);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 1), U("Другой"));

    // From here on the window works on that version.
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(questions.size() == 1);  // the delete's
    EXPECT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
    EXPECT_EQ(ReadFile("bBook.tmw.bak"), DataFile(kOutsideLines));
}

// With nothing of the user's unsaved, Exit leaves the other version as it
// is and keeps nothing beside it: there is nothing to keep.
TEST_F(OutsideChangeWindowTest, ExitWithNothingUnsavedLeavesTheOutsideVersionAndKeepsNothing) {
    ReplaceBookFileFromOutside();
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(""))) {
        EXPECT_EQ(entry.path().filename().string().find(".window-"), std::string::npos);
    }
}

}  // namespace
}  // namespace tomewise::ui::testing
