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

TEST_F(BrowseTest, KeyboardMovesTheCurrentRecord) {
    ClickRow(0);
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(catalogue.curRec, 3);
    EXPECT_EQ(Editor("edtNAME")->text(), U("Евгений Онегин"));
}

}  // namespace
}  // namespace tomewise::ui::testing
