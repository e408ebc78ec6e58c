// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The list and the panel agree at every moment: the list's model is reset
// around every change of the books, and nothing shows rows that disagree with
// the selection, not even behind an error box.

#include <QTest>
#include <functional>
#include <ostream>

#include "store/book_file_format.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Checks that the list's model announces its reset while the books are still unaltered, and that
// rows, selection and panel match while an error box is up. The parameterized test takes two steps
// per path: one brings the window to the brink of a change, the other makes it, while a signal
// handler captures the catalogue's text as each reset starts. The last test reads the window from
// inside the error box handler, since the state after the box closes could hide a disagreement.
class ListAgreementTest : public StandardWindowTest {};

struct Change {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(ListAgreementTest&)> prepare;  // before the books change
    std::function<void(ListAgreementTest&)> run;      // changes the books
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// Adds only the parameter interface, because the fixture already brings the GoogleTest base class.
class ResetTest : public ListAgreementTest, public ::testing::WithParamInterface<Change> {};

// Each reset must begin while the books are still as the view last read
// them, and the view must read them again only once they are complete.
TEST_P(ResetTest, ModelResetBeginsBeforeTheBooksChange) {
    GetParam().prepare(*this);
    // Taken after the preparation, so a sort done there counts as the starting state.
    const std::string before = FormatBookFile(catalogue);
    std::vector<std::string> atResetStart;
    QAbstractItemModel* model = List()->model();
    const auto started = QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset,
                                          [&] { atResetStart.push_back(FormatBookFile(catalogue)); });

    GetParam().run(*this);
    // The handler refers to local variables, so it is cut off before an assertion can leave the
    // body.
    QObject::disconnect(started);

    ASSERT_FALSE(atResetStart.empty());
    EXPECT_EQ(atResetStart.front(), before);
    // Without a real change the comparison above would prove nothing.
    EXPECT_NE(FormatBookFile(catalogue), before);
}

// Stands in for an empty std::function, which would throw when called.
void Nothing(ListAgreementTest&) {}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResetTest,
    ::testing::Values(Change{"ApplyOfAnEdit",
                             [](ListAgreementTest& t) {
                                 t.ClickRow(1);
                                 t.Click("btnEdit");
                                 t.TypeInto("edtAVTOR", U("Азимов Айзек"));
                             },
                             [](ListAgreementTest& t) { t.Click("btnGo"); }},
                      Change{"ApplyOfAnAdd",
                             [](ListAgreementTest& t) {
                                 t.Click("btnAdd");
                                 t.TypeInto("edtAVTOR", U("Гоголь Н.В."));
                                 t.TypeInto("edtNAME", U("Нос"));
                             },
                             [](ListAgreementTest& t) { t.Click("btnGo"); }},
                      Change{"ApplyOfADelete",
                             [](ListAgreementTest& t) {
                                 t.ClickRow(1);
                                 t.answers.push_back(true);
                                 t.Click("btnDel");
                             },
                             [](ListAgreementTest& t) { t.Click("btnGo"); }},
                      Change{"Sort", Nothing, [](ListAgreementTest& t) { t.Click("btnSort"); }},
                      Change{"ExitWhoseSaveFails",
                             [](ListAgreementTest& t) {
                                 // Gives the failed exit a changed order to undo.
                                 t.Click("btnSort");
                                 t.BreakBookFile();
                             },
                             [](ListAgreementTest& t) {
                                 t.answers.push_back(false);
                                 t.Click("btnExit");
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(ListAgreementTest, BehindTheErrorBoxOfAFailedExitTheCurrentBookIsSelectedInItsNewPlace) {
    ClickRow(1);  // book 2, "Я, робот"
    QTest::mouseClick(Get<QRadioButton>("rbtnNAME"), Qt::LeftButton);
    Click("btnSort");
    // Book 2 has moved from row 1 to row 4. Once the order is undone, row 4 holds book 5, so a
    // selection kept by row number would show up.
    ASSERT_EQ(ListedIds(), (std::vector<int>{5, 1, 3, 4, 2}));
    BreakBookFile();

    struct Seen {
        std::vector<int> ids;
        std::vector<int> selected;
        int focus;
        QString selectedAuthor;
        QString panelAuthor;
    };
    std::vector<Seen> seen;
    SetErrorBox([&](const QString&) {
        const std::vector<int> selected = SelectedRows();
        seen.push_back({ListedIds(), selected, FocusRow(),
                        selected.empty() ? QString() : Cell(selected[0], 1), Editor("edtAVTOR")->text()});
    });
    answers.push_back(false);
    Click("btnExit");

    // Also guards the indexing below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ids, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(seen[0].selected, std::vector<int>{1});
    EXPECT_EQ(seen[0].focus, 1);
    EXPECT_EQ(seen[0].selectedAuthor, U("Азимов А."));
    EXPECT_EQ(seen[0].panelAuthor, U("Азимов А."));
}

}  // namespace
}  // namespace tomewise::ui::testing
