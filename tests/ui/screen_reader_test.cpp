// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window as a screen reader sees it, asked in-process: the focus after
// each command, the roles and values of the controls. The events that make
// a reader speak reach only a real assistive-technology bus: the
// a11y.WindowOverAtSpi test checks them there.

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "texts/window_text.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Drives an open window over the standard catalogue with key presses and clicks, then compares
// what Qt reports about it with what a blind user needs to hear. Two helpers supply the evidence:
// one names the widget that has the keyboard focus, the other returns a widget's accessibility
// interface. The focus tests depend on the window being active, so setup waits for that before a
// test body runs. The other tests read roles, names, selection and text from the interfaces, and
// read them again after a search or a changed value.
class ScreenReaderTest : public WindowTest {
  protected:
    void SetUp() override {
        WriteStandardCatalogue();
        Open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    QAccessibleInterface* Accessible(const char* name) const {
        return QAccessible::queryAccessibleInterface(Get<QWidget>(name));
    }
    // With no focus at all the result is an empty string, so a comparison fails with a readable
    // message instead of crashing on a null widget.
    QString Focused() const {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }
};

TEST_F(ScreenReaderTest, EachCommandPutsTheFocusWhereItsWorkGoesOn) {
    struct Case {
        const char* name;
        const char* button;
        std::deque<bool> answers;
        const char* focusAfterCommand;
        const char* focusAfterApply;
    };
    // An Add applied with nothing typed is refused: the focus goes to the
    // author's editor, which was left empty.
    const Case cases[] = {
        {"Edit", "btnEdit", {}, "edtAVTOR", "lblInfo"},
        {"Add", "btnAdd", {}, "edtAVTOR", "edtAVTOR"},
        {"DeleteYes", "btnDel", {true}, "btnGo", "lblInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickRow(1);
        answers = c.answers;
        Button(c.button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Button(c.button), Qt::Key_Space);
        EXPECT_EQ(Focused(), U(c.focusAfterCommand));
        // Apply, from the keyboard too, puts the focus on its result; the
        // panel's editors, read-only, and then the list are Shift+Tab away.
        Button("btnGo")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Button("btnGo"), Qt::Key_Space);
        EXPECT_EQ(Focused(), U(c.focusAfterApply));
        Get<QWidget>("lblInfo")->setFocus(Qt::TabFocusReason);
        for (const char* back : {"edtNAME", "edtAVTOR", "lstB"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), U(back));
        }
    }

    // Delete answered No changes nothing, the focus included.
    answers = {false};
    Button("btnDel")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("btnDel"), Qt::Key_Space);
    EXPECT_EQ(Focused(), U("btnDel"));
    EXPECT_EQ(catalogue.bookCount, 4);
}

TEST_F(ScreenReaderTest, CreditsOpenedFromTheKeyboardTakeTheFocusAndGiveItBack) {
    Get<QWidget>("lblInfo")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Focused(), U("memAbout"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Get<QWidget>("memAbout")->isVisible());
    EXPECT_EQ(Focused(), U("lblInfo"));
}

TEST_F(ScreenReaderTest, WindowIsAFrameWithAStatusBarHoldingTheMessageToAnnounce) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
    QAccessibleInterface* status = Accessible("lblInfo");
    ASSERT_EQ(status->role(), QAccessible::StatusBar);
    ASSERT_EQ(status->childCount(), 1);
    QAccessibleInterface* announcement = status->child(0);
    EXPECT_EQ(announcement->role(), QAccessible::Notification);
    EXPECT_EQ(announcement->parent(), status);
    EXPECT_EQ(status->indexOfChild(announcement), 0);

    EXPECT_EQ(announcement->text(QAccessible::Name), U(kBaseLoaded));

    TypeInto("edtSearch", U("робот"));
    Click("btnSearch");
    const QString found = U(SearchStatusText("робот", 1).c_str());
    EXPECT_EQ(status->text(QAccessible::Name), found);
    EXPECT_EQ(announcement->text(QAccessible::Name), found);
}

TEST_F(ScreenReaderTest, ListIsATableOfSelectableRowsThatReportsFindsHits) {
    QAccessibleInterface* list = Accessible("lstB");
    ASSERT_EQ(list->role(), QAccessible::Table);
    EXPECT_TRUE(list->state().multiSelectable);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnDescription(1), U("Автор(ы)"));
    // The children: the column headers, then the cells row by row.
    EXPECT_EQ(list->child(1)->role(), QAccessible::ColumnHeader);
    // Six headers take indexes 0 to 5, so 6 + 2 = 8 is row 0, column 2.
    EXPECT_EQ(list->child(6 + 2)->text(QAccessible::Name), U("Война и мир"));
    // The header row counts as one row of six: row 3, column 4 gives (3 + 1) * 6 + 4 = 28.
    EXPECT_EQ(list->indexOfChild(table->cellAt(3, 4)), (3 + 1) * 6 + 4);
    // The group around it is only a frame, so its caption is said once.
    EXPECT_EQ(Accessible("GroupBox1")->role(), QAccessible::Client);

    TypeInto("edtSearch", U("Полка 2"));
    Click("btnSearch");
    EXPECT_EQ(table->selectedRows(), (QList<int>{1, 3, 4}));
    EXPECT_EQ(table->selectedRowCount(), 3);
    for (int row = 0; row < 5; ++row) {
        const bool hit = row == 1 || row == 3 || row == 4;
        QAccessibleInterface* cell = table->cellAt(row, 2);
        EXPECT_EQ(cell->state().selected, hit) << row;
        EXPECT_EQ(cell->tableCellInterface()->isSelected(), hit) << row;
        // A hit has an empty description; the other rows say in words that they are not selected.
        EXPECT_EQ(cell->text(QAccessible::Description), hit ? QString() : U("не выбрана")) << row;
    }
}

TEST_F(ScreenReaderTest, PickListsHaveTheirFieldNameAndTheirValueAsText) {
    ClickRow(0);
    struct Case {
        const char* list;
        const char* name;
        const char* value;
    };
    for (const Case& c : {Case{"cmbGOD", "Год издания", "1978"}, Case{"cmbJANR", "Жанр", "Роман"},
                          Case{"cmbPOLKA", "Полка", "Полка 1"}}) {
        QAccessibleInterface* list = Accessible(c.list);
        EXPECT_EQ(list->role(), QAccessible::ComboBox) << c.list;
        EXPECT_EQ(list->text(QAccessible::Name), U(c.name)) << c.list;
        ASSERT_NE(list->textInterface(), nullptr) << c.list;
        // Using the character count as the end offset takes the whole text, so extra characters
        // around the value would fail too.
        EXPECT_EQ(list->textInterface()->text(0, list->textInterface()->characterCount()), U(c.value))
            << c.list;
    }

    // The text follows the value.
    Click("btnEdit");
    // One step down the list takes the year from 1978 to 1979, which relies on the years being
    // listed in ascending order.
    PickList("cmbGOD")->setCurrentIndex(PickList("cmbGOD")->currentIndex() + 1);
    EXPECT_EQ(Accessible("cmbGOD")->textInterface()->text(0, 4), U("1979"));
}

// An editor's text is one run of attributes, so that a screen reader that
// reads the line run by run reads all of it, the last letter included.
TEST_F(ScreenReaderTest, EditorsReadTheirWholeTextAsOneRun) {
    ClickRow(0);
    for (const char* name : {"edtAVTOR", "edtNAME"}) {
        QAccessibleInterface* editor = Accessible(name);
        ASSERT_EQ(editor->role(), QAccessible::EditableText) << name;
        EXPECT_TRUE(editor->state().readOnly) << name;
        EXPECT_EQ(editor->editableTextInterface(), nullptr) << name;
        QAccessibleTextInterface* text = editor->textInterface();
        ASSERT_NE(text, nullptr) << name;
        const QString value = Get<QLineEdit>(name)->text();
        ASSERT_FALSE(value.isEmpty());
        EXPECT_EQ(editor->text(QAccessible::Value), value);
        int start = -1;
        int end = -1;
        text->attributes(0, &start, &end);
        EXPECT_EQ(start, 0) << name;
        EXPECT_EQ(end, value.size()) << name;
        EXPECT_EQ(text->text(start, end), value) << name;
    }
    // The search box can be typed into from assistive technology too.
    QAccessibleEditableTextInterface* search = Accessible("edtSearch")->editableTextInterface();
    ASSERT_NE(search, nullptr);
    search->replaceText(0, 0, U("Пушкин"));
    EXPECT_EQ(Get<QLineEdit>("edtSearch")->text(), U("Пушкин"));
    EXPECT_EQ(Accessible("edtSearch")->textInterface()->characterCount(), 6);
}

}  // namespace
}  // namespace tomewise::ui::testing
