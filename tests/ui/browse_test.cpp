// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Picking rows: the current record and the active-record panel.

#include <QTest>

#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class BrowseTest : public StandardWindowTest {};

TEST_F(BrowseTest, ClickedRowBecomesTheCurrentRecordInThePanel) {
    ClickRow(1);
    EXPECT_EQ(catalogue.curRec, 2);
    EXPECT_EQ(FocusRow(), 1);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Азимов А."));
    EXPECT_EQ(Editor("edtNAME")->text(), U("Я, робот"));
    EXPECT_EQ(PickList("cmbGOD")->currentText(), U("1950"));
    EXPECT_EQ(PickList("cmbJANR")->currentText(), U("Фантастика"));
    EXPECT_EQ(PickList("cmbPOLKA")->currentText(), U("Полка 2"));
    EXPECT_EQ(catalogue.activeBook.AVTOR, Cp1251("Азимов А."));
    EXPECT_TRUE(Button("btnEdit")->isEnabled());
    EXPECT_TRUE(Button("btnAdd")->isEnabled());
    // Showing is not editing.
    EXPECT_TRUE(Editor("edtAVTOR")->isReadOnly());
    EXPECT_FALSE(PickList("cmbGOD")->isEnabled());

    // A year outside 1900 .. 2004 leaves the year list empty.
    ClickRow(2);
    EXPECT_EQ(catalogue.curRec, 3);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Пушкин А.С."));
    EXPECT_EQ(PickList("cmbGOD")->currentIndex(), -1);
    EXPECT_EQ(PickList("cmbGOD")->currentText(), QString());
    EXPECT_EQ(PickList("cmbJANR")->currentText(), U("Поэзия"));
}

// Years a file may hold, up to both ends of the 32-bit range, and the entry
// of the year list that shows them.
class YearListTest : public WindowTest {};

TEST_F(YearListTest, EveryStoredYearShowsItsEntryOrNone) {
    struct YearCase {
        const char* line;
        int entry;
    };
    const YearCase cases[] = {
        {"1$A$T$-2147483648$0$0", -1}, {"2$A$T$2147483647$0$0", -1}, {"3$A$T$1899$0$0", -1},
        {"4$A$T$2005$0$0", -1},        {"5$A$T$1900$0$0", 0},        {"6$A$T$2004$0$0", 104},
    };
    std::vector<const char*> lines = {"6"};
    for (const YearCase& c : cases) lines.push_back(c.line);
    WriteFile("bBook.tmw", DataFile(lines));
    WriteFile("bJanr.tmw", DataFile(kJanrLines));
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));
    Open();
    for (int row = 0; row < 6; ++row) {
        ClickRow(row);
        EXPECT_EQ(PickList("cmbGOD")->currentIndex(), cases[row].entry) << cases[row].line;
    }
}

TEST_F(BrowseTest, WithSeveralRowsSelectedTheFirstIsShownWhereverTheFocusMarkIs) {
    ClickRow(3);
    ClickRow(1, Qt::ControlModifier);
    ClickRow(4, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(FocusRow(), 4);
    EXPECT_EQ(catalogue.curRec, 2);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Азимов А."));

    // Deselecting the first selected row moves the current record to the next one.
    ClickRow(1, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(catalogue.curRec, 4);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Булгаков М.А."));
}

TEST_F(BrowseTest, ClickOnTheRowSelectedAtStartUpShowsIt) {
    ASSERT_EQ(SelectedRows(), std::vector<int>{0});
    ClickRow(0);
    EXPECT_EQ(catalogue.curRec, 1);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Толстой Л.Н."));
    EXPECT_TRUE(Button("btnEdit")->isEnabled());
}

// A drag selects the rows it crosses; one that starts below the last row
// selects from the row it reaches to the end of the list.
TEST_F(BrowseTest, DragSelectsTheRowsItCrosses) {
    BookListView* list = List();
    QWidget* area = list->viewport();
    const auto centre = [list](int row) { return list->visualRect(list->model()->index(row, 1)).center(); };
    const auto drag = [area](QPoint from, QPoint to) {
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
    };
    drag(centre(1), centre(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FocusRow(), 3);
    EXPECT_EQ(catalogue.curRec, 2);

    const QPoint belowTheRows(centre(4).x(), list->visualRect(list->model()->index(4, 1)).bottom() + 20);
    ASSERT_LT(belowTheRows.y(), area->height() - 20);
    drag(belowTheRows, centre(2));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(FocusRow(), 2);
    EXPECT_EQ(catalogue.curRec, 3);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Пушкин А.С."));
}

TEST_F(BrowseTest, KeyboardMovesTheCurrentRecord) {
    ClickRow(0);
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(catalogue.curRec, 3);
    EXPECT_EQ(Editor("edtNAME")->text(), U("Евгений Онегин"));
}

}  // namespace
}  // namespace tomewise::ui::testing
