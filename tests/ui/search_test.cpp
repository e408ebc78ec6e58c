// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Find: the rows of the matching books are selected.

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "texts/window_text.h"
#include "ui/book_list_view.h"
#include "ui/list_selection.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class SearchTest : public StandardWindowTest {
  protected:
    void Find(const QString& query) {
        TypeInto("edtSearch", query);
        Click("btnSearch");
    }
    static QString Message(const QString& query, int hits) {
        return U(SearchStatusText(query.toStdString(), static_cast<std::size_t>(hits)).c_str());
    }
};

struct FindCase {
    const char* query;
    std::vector<int> rows;
};

// Names the case by its query in the test listing.
void PrintTo(const FindCase& findCase, std::ostream* out) { *out << '"' << findCase.query << '"'; }

class FindCasesTest : public SearchTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCasesTest, SelectsTheMatchingRowsOnlyAndCountsThem) {
    ClickRow(3);
    ClickRow(4, Qt::ControlModifier);
    const QString query = U(GetParam().query);
    Find(query);
    EXPECT_EQ(SelectedRows(), GetParam().rows);
    EXPECT_EQ(Status(), Message(query, static_cast<int>(GetParam().rows.size())));
    EXPECT_EQ(Get<QLineEdit>("edtSearch")->text(), query);
}

INSTANTIATE_TEST_SUITE_P(Queries, FindCasesTest,
                         ::testing::Values(FindCase{"Пушкин", {2}},         //
                                           FindCase{"пУШКИН", {2}},         // case folded
                                           FindCase{"19", {0, 1, 3, 4}},    // years and no ID
                                           FindCase{"5", {1, 4}},           // ID, year, title
                                           FindCase{"л.н. война", {0}},     // across two fields
                                           FindCase{"полка 2", {1, 3, 4}},  // shelf names
                                           FindCase{" ", {0, 1, 2, 3, 4}},  // not trimmed
                                           FindCase{"", {}},                // empty finds nothing
                                           FindCase{"Гоголь", {}},          // no hit
                                           FindCase{"日本", {}}));          // outside the code page

TEST_F(SearchTest, HitsAreSelectedInOneChangeAndTheFirstBecomesCurrent) {
    ClickRow(0);
    auto* selection = window->findChild<ListSelection*>();
    ASSERT_NE(selection, nullptr);
    QSignalSpy changes(selection, &ListSelection::changed);
    Find(U("полка 2"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(FocusRow(), 1);  // on the first hit, moved without a change
    EXPECT_EQ(catalogue.curRec, 2);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Азимов А."));
}

// F3 and Shift+F3 walk the focus mark over the hits and keep them selected;
// past the last hit it stays.
TEST_F(SearchTest, F3WalksOverTheHitsWithoutClearingThem) {
    Find(U("полка 2"));
    auto* list = Get<BookListView>("lstB");
    list->setFocus(Qt::OtherFocusReason);
    const struct {
        Qt::KeyboardModifiers modifiers;
        int row;
    } steps[] = {{Qt::NoModifier, 3},    {Qt::NoModifier, 4},    {Qt::NoModifier, 4},
                 {Qt::ShiftModifier, 3}, {Qt::ShiftModifier, 1}, {Qt::ShiftModifier, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(list, Qt::Key_F3, step.modifiers);
        EXPECT_EQ(FocusRow(), step.row);
        EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3, 4}));
    }
    EXPECT_EQ(catalogue.curRec, 2);
}

TEST_F(SearchTest, NoHitWithAFocusMarkShowsSlotZero) {
    ClickRow(1);
    Find(U("Гоголь"));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(catalogue.curRec, 0);
    EXPECT_TRUE(Editor("edtAVTOR")->text().isEmpty());
    EXPECT_TRUE(Editor("edtNAME")->text().isEmpty());
    EXPECT_EQ(PickList("cmbGOD")->currentIndex(), -1);
}

TEST_F(SearchTest, BeforeAnyRowIsPickedFindChangesNoCurrentRecord) {
    Find(U("Булгаков"));
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(catalogue.curRec, 0);
    EXPECT_TRUE(Editor("edtAVTOR")->text().isEmpty());
    EXPECT_FALSE(Button("btnEdit")->isEnabled());
}

// The hits of a search are painted as selected and answer as selected, and
// the user's next click or key works on them as on any selection.
TEST_F(SearchTest, HitsBehaveAsAnySelectionUnderTheNextClickOrKey) {
    auto* selection = window->findChild<ListSelection*>();
    ASSERT_NE(selection, nullptr);
    BookListView* list = List();
    auto rowColour = [list](int row) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        return image.pixelColor(cell.right() - 2, cell.center().y());
    };
    QSignalSpy replaced(selection, &ListSelection::selectionReplaced);
    Find(U("полка 2"));
    ASSERT_EQ(SelectedRows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(selection->selectedRowCount(), 3);
    EXPECT_EQ(selection->ItemIndex(), 1);
    EXPECT_EQ(rowColour(1), rowColour(4));
    EXPECT_NE(rowColour(1), rowColour(0));

    // Ctrl and a click builds on the hits: one of them is let go.
    QSignalSpy changes(selection, &ListSelection::changed);
    ClickRow(1, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(selection->selectedRowCount(), 2);
    EXPECT_EQ(catalogue.curRec, 4);
    EXPECT_NE(rowColour(1), rowColour(3));  // row 1 has the mouse over it now
    EXPECT_EQ(rowColour(3), rowColour(4));
    EXPECT_NE(rowColour(3), rowColour(0));

    // A plain click starts afresh, with one selection event.
    Find(U("полка 2"));
    changes.clear();
    ClickRow(2);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(catalogue.curRec, 3);
    EXPECT_EQ(rowColour(4), rowColour(0));

    // Ctrl+A after a search selects every row.
    Find(U("полка 2"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(selection->selectedRowCount(), 5);
}

}  // namespace
}  // namespace tomewise::ui::testing
