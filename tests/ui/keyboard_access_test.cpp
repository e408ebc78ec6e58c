// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window without a mouse: the tab order reaches every command, keys
// press the focused control, the list selects as desktop lists do, and a
// screen reader finds a Russian name for every control.

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <tuple>

#include "texts/apply_result_text.h"
#include "texts/window_speech_text.h"
#include "texts/window_text.h"
#include "ui/colour_contrast.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class KeyboardTest : public StandardWindowTest {
  protected:
    void SetUp() override {
        StandardWindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void Focus(const char* name) {
        auto* control = Get<QWidget>(name);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control) << name;
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }

    // The controls Tab visits, starting from the list, until it comes back.
    std::vector<std::string> TabChain(const char* start) {
        std::vector<std::string> chain;
        Focus(start);
        const QWidget* first = QApplication::focusWidget();
        for (int step = 0; step < 40; ++step) {
            chain.push_back(QApplication::focusWidget()->objectName().toStdString());
            Press(Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
        }
        return chain;
    }
};

TEST_F(KeyboardTest, TabReachesEveryEnabledCommandInTheGroupsOrder) {
    // Browsing, a row current: Apply and the panel's lists are disabled, the
    // read-only editors can be read, and of the radio buttons Tab stops at
    // the checked one.
    ClickRow(0);
    EXPECT_EQ(TabChain("lstB"), (std::vector<std::string>{"lstB", "edtAVTOR", "edtNAME", "lblInfo", "btnEdit",
                                                          "btnAdd", "btnDel", "btnSearch", "edtSearch",
                                                          "btnExit", "rbtnAVTOR", "btnSort"}));

    // After any command the browse state is the same: the panel's editors
    // can still be read, read-only.
    const std::vector<std::string> browsing = TabChain("lstB");
    for (const char* command : {"btnEdit", "btnAdd"}) {
        SCOPED_TRACE(command);
        ClickRow(0);
        Click(command);
        Click("btnGo");  // applied, or refused for the empty fields
        ClickRow(0);
        EXPECT_EQ(TabChain("lstB"), browsing);
        EXPECT_TRUE(Editor("edtAVTOR")->isReadOnly());
    }

    // The arrow keys pick the sort key inside the radio group; Tab goes on
    // to Sort.
    Focus("rbtnAVTOR");
    Press(Qt::Key_Down);
    EXPECT_TRUE(Get<QRadioButton>("rbtnNAME")->isChecked());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), U("btnSort"));
    Press(Qt::Key_Space);
    EXPECT_EQ(ListedIds(), (std::vector<int>{5, 1, 3, 4, 2}));

    // Editing: the panel and Apply take the focus, the commands that are
    // disabled do not; the credits, once shown, come right after the list,
    // and the radio group is entered at the button now checked.
    Focus("btnEdit");
    Press(Qt::Key_Return);
    ASSERT_EQ(catalogue.mode, 1);
    Focus("lblInfo");
    Press(Qt::Key_Space);
    ASSERT_TRUE(Get<QWidget>("memAbout")->isVisible());
    // The list itself is disabled while editing, so the walk starts at the credits.
    EXPECT_EQ(TabChain("memAbout"),
              (std::vector<std::string>{"memAbout", "edtAVTOR", "edtNAME", "cmbGOD", "cmbJANR", "cmbPOLKA",
                                        "btnGo", "lblInfo", "edtSearch", "btnExit", "rbtnNAME"}));

    // Shift+Tab walks back the same way.
    Focus("btnGo");
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), U("cmbPOLKA"));
}

TEST_F(KeyboardTest, SpaceEnterAndReturnPressTheFocusedButtonOnly) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        Focus("btnAdd");
        Press(key);
        EXPECT_EQ(catalogue.mode, 2);
        EXPECT_EQ(Status(), U(kAddInstruction));

        // No button is a default one: Enter in an editor presses nothing.
        Focus("edtAVTOR");
        QTest::keyClicks(QApplication::focusWidget(), "Author");
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter);
        EXPECT_TRUE(Button("btnGo")->isEnabled());
        EXPECT_EQ(catalogue.bookCount, 5);
        EXPECT_EQ(Status(), U(kAddInstruction));

        // Apply from the keyboard: the title is missing, so it is refused
        // and the window is back to browsing.
        Focus("btnGo");
        Press(key);
        EXPECT_EQ(Status(), U(kMsgFieldsEmpty));
        EXPECT_FALSE(Button("btnGo")->isEnabled());
        EXPECT_EQ(catalogue.bookCount, 5);
    }
}

TEST_F(KeyboardTest, EnterInTheSearchBoxRunsFindWhileFindIsAvailable) {
    TypeInto("edtSearch", U("робот"));
    Press(Qt::Key_Return);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(Status(), U(SearchStatusText("робот", 1).c_str()));

    TypeInto("edtSearch", U("Полка 2"));
    Press(Qt::Key_Enter);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3, 4}));

    // While a record is being added Find is disabled, and so is its Enter.
    Focus("btnAdd");
    Press(Qt::Key_Space);
    TypeInto("edtSearch", U("Толстой"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Status(), U(kAddInstruction));
}

TEST_F(KeyboardTest, ListMovesWithArrowsAndSelectsWithShiftAndCtrl) {
    ClickRow(0);
    Press(Qt::Key_Down);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(catalogue.curRec, 2);

    // Shift extends the selection from the anchor; the first selected row
    // is the one shown.
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FocusRow(), 3);
    EXPECT_EQ(catalogue.curRec, 2);
    Press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));

    // Ctrl moves the focus mark alone, Ctrl+Space adds or removes its row.
    Press(Qt::Key_Down, Qt::ControlModifier);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(FocusRow(), 4);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 4}));
    Press(Qt::Key_Up, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    Press(Qt::Key_Up, Qt::ControlModifier);
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 4}));
    EXPECT_EQ(catalogue.curRec, 3);

    // A plain arrow key or Home and End select one row again.
    Press(Qt::Key_End);
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(catalogue.curRec, 5);
    Press(Qt::Key_Home);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Толстой Л.Н."));
}

// Left and Right scroll the columns, if they can, and leave the focus mark
// and the selection alone. A letter moves to the next book whose text in the
// focus mark's column starts with it; the same letter again goes on to the
// one after, round to the top.
TEST_F(KeyboardTest, LettersFindTheNextBookAndLeftAndRightKeepTheRow) {
    ClickRow(1);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
        Press(key);
        EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3})) << key;
        EXPECT_EQ(FocusRow(), 3) << key;
    }

    const auto type = [this](const char* letter) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, U(letter),
                            Qt::NoModifier);
    };
    type("б");  // Булгаков М.А. is the focus mark's own row: the search starts below it
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Брэдбери Р."));
    type("б");
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Булгаков М.А."));
    type("б");
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
}

// The focus frame stands out from the row it frames, by 3:1 at least, on a
// row that a search selected and on a plain one, under a palette in which
// the plain text colour would vanish on the selection.
TEST_F(KeyboardTest, TheFocusFrameStandsOutFromSelectedAndPlainRows) {
    BookListView* list = List();
    QPalette palette = list->palette();
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x40));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    list->setPalette(palette);
    TypeInto("edtSearch", U("полка 2"));
    Click("btnSearch");
    list->setFocus(Qt::OtherFocusReason);
    for (const auto& [key, row, background] :
         {std::tuple{Qt::Key_F3, 3, QPalette::Highlight}, std::tuple{Qt::Key_Up, 2, QPalette::Base}}) {
        Press(key, key == Qt::Key_Up ? Qt::ControlModifier : Qt::NoModifier);
        ASSERT_EQ(FocusRow(), row);
        const QImage image = list->viewport()->grab().toImage();
        const QRect marked = list->visualRect(list->model()->index(row, 1));
        EXPECT_GE(
            ContrastRatio(image.pixelColor(marked.center().x(), marked.top()), palette.color(background)),
            3.0)
            << row;
    }
}

// The focus mark is one frame round the whole row, not round one cell.
TEST_F(KeyboardTest, TheFocusMarkFramesTheWholeRow) {
    ClickRow(0);
    Press(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(FocusRow(), 1);
    ASSERT_EQ(SelectedRows(), std::vector<int>{0});
    BookListView* list = List();
    const QImage image = list->viewport()->grab().toImage();
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        const QRect marked = list->visualRect(list->model()->index(1, column));
        const QRect plain = list->visualRect(list->model()->index(3, column));
        EXPECT_NE(image.pixelColor(marked.center().x(), marked.top()),
                  image.pixelColor(plain.center().x(), plain.top()))
            << column;
    }
}

// A list taller than the window.
class LongListTest : public KeyboardTest {
  protected:
    void SetUp() override {
        std::vector<std::string> books = {std::to_string(kBooks)};
        for (int id = 1; id <= kBooks; ++id) {
            books.push_back(std::to_string(id) + "$Автор " + std::to_string(id) + "$Книга$1950$0$0");
        }
        std::vector<const char*> lines;
        for (const std::string& book : books) lines.push_back(book.c_str());
        WriteFile("bBook.tmw", DataFile(lines));
        WriteFile("bJanr.tmw", DataFile(kJanrLines));
        WriteFile("bPolka.tmw", DataFile(kPolkaLines));
        Open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    static constexpr int kBooks = 40;
};

// Page Down moves the focus mark down by the rows the list shows whole, Page
// Up up by the list's height, the row cut at its bottom included. Ctrl+End
// and Ctrl+Home move the focus mark alone. Right and Left scroll the columns
// sideways.
TEST_F(LongListTest, PageKeysMoveByTheListsHeightAndSideKeysScroll) {
    BookListView* list = List();
    ClickRow(0);
    const int shownWhole = list->verticalScrollBar()->pageStep();
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    const int filling = (list->viewport()->height() + rowHeight - 1) / rowHeight;
    ASSERT_GT(shownWhole, 1);
    ASSERT_LT(2 * shownWhole, kBooks);

    Press(Qt::Key_PageDown);
    EXPECT_EQ(FocusRow(), shownWhole);
    EXPECT_EQ(SelectedRows(), std::vector<int>{shownWhole});
    Press(Qt::Key_PageDown);
    EXPECT_EQ(FocusRow(), 2 * shownWhole);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(FocusRow(), 2 * shownWhole - filling);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2 * shownWhole - filling});
    Press(Qt::Key_PageUp);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(FocusRow(), 0);

    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(FocusRow(), kBooks - 1);
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(FocusRow(), 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});

    QScrollBar& sideways = *list->horizontalScrollBar();
    ASSERT_GT(sideways.maximum(), 0);
    Press(Qt::Key_Right);
    EXPECT_GT(sideways.value(), 0);
    Press(Qt::Key_Left);
    EXPECT_EQ(sideways.value(), 0);
    EXPECT_EQ(FocusRow(), 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(KeyboardTest, CreditsOpenFromTheStatusLineAndCloseFromTheKeyboard) {
    auto* memAbout = Get<QWidget>("memAbout");
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        Focus("lblInfo");
        Press(key == Qt::Key_Escape ? Qt::Key_Enter : key);
        EXPECT_TRUE(memAbout->isVisible());
        Focus("memAbout");
        Press(key);
        EXPECT_FALSE(memAbout->isVisible());
    }
    // Other keys leave the credits as they are.
    Focus("lblInfo");
    Press(Qt::Key_A);
    EXPECT_FALSE(memAbout->isVisible());
}

QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

TEST_F(KeyboardTest, EveryControlHasARussianAccessibleName) {
    struct Case {
        const char* control;
        const char* name;
    };
    const Case cases[] = {
        {"lstB", kAllRecordsName},      {"memAbout", kAboutName},       {"edtAVTOR", kAuthorName},
        {"edtNAME", kTitleName},        {"cmbGOD", kYearName},          {"cmbJANR", kGenreName},
        {"cmbPOLKA", kShelfName},       {"btnGo", kApplyButton},        {"lblInfo", kBaseLoaded},
        {"btnEdit", kEditButton},       {"btnAdd", kAddButton},         {"btnDel", kDeleteButton},
        {"edtSearch", kSearchTextName}, {"btnSearch", kFindButton},     {"rbtnAVTOR", kByAuthorChoice},
        {"rbtnNAME", kByTitleChoice},   {"rbtnGOD", kByYearChoice},     {"btnSort", kSortButton},
        {"btnExit", kExitButton},       {"GroupBox1", kAllRecordsName}, {"GroupBox2", kSayRecordPanel},
        {"GroupBox4", kActionsName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccessibleName(Get<QWidget>(c.control)), U(c.name)) << c.control;
    }

    // Every named control of the window, the ones above and any other, has a
    // name with Russian letters in it.
    const QRegularExpression controlName(QStringLiteral("^(lst|mem|edt|cmb|btn|lbl|rbtn|GroupBox|Label)"));
    const QRegularExpression cyrillic(QStringLiteral("[А-яЁё]"));
    int checked = 0;
    for (QWidget* control : window->findChildren<QWidget*>(controlName)) {
        EXPECT_TRUE(AccessibleName(control).contains(cyrillic)) << control->objectName().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(std::size(cases)));

    // A caption that changes is announced as it is now.
    Focus("btnAdd");
    Press(Qt::Key_Space);
    EXPECT_EQ(AccessibleName(Button("btnGo")), U(kCreateCaption));
}

}  // namespace
}  // namespace tomewise::ui::testing
