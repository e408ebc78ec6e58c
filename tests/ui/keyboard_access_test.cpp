// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window without a mouse: the tab order reaches every command, keys
// press the focused control, the list selects as desktop lists do, and a
// screen reader finds a Russian name for every control.

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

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
        EXPECT_EQ(Status(), U("Введите поля новой записи и нажмите 'Создать'"));

        // No button is a default one: Enter in an editor presses nothing.
        Focus("edtAVTOR");
        QTest::keyClicks(QApplication::focusWidget(), "Author");
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter);
        EXPECT_TRUE(Button("btnGo")->isEnabled());
        EXPECT_EQ(catalogue.bookCount, 5);
        EXPECT_EQ(Status(), U("Введите поля новой записи и нажмите 'Создать'"));

        // Apply from the keyboard: the title is missing, so it is refused
        // and the window is back to browsing.
        Focus("btnGo");
        Press(key);
        EXPECT_EQ(Status(), U("Была допущена ошибка: поля не могут быть пустыми!  Продолжайте работу."));
        EXPECT_FALSE(Button("btnGo")->isEnabled());
        EXPECT_EQ(catalogue.bookCount, 5);
    }
}

TEST_F(KeyboardTest, EnterInTheSearchBoxRunsFindWhileFindIsAvailable) {
    TypeInto("edtSearch", U("робот"));
    Press(Qt::Key_Return);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(Status(), U("по вашему запросу 'робот' найдено 1 книг(и). Продолжайте работу."));

    TypeInto("edtSearch", U("Полка 2"));
    Press(Qt::Key_Enter);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3, 4}));

    // While a record is being added Find is disabled, and so is its Enter.
    Focus("btnAdd");
    Press(Qt::Key_Space);
    TypeInto("edtSearch", U("Толстой"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Status(), U("Введите поля новой записи и нажмите 'Создать'"));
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
        {"lstB", "Все записи"},
        {"memAbout", "Сведения о программе"},
        {"edtAVTOR", "Автор"},
        {"edtNAME", "Назв."},
        {"cmbGOD", "Год издания"},
        {"cmbJANR", "Жанр"},
        {"cmbPOLKA", "Полка"},
        {"btnGo", "Применить"},
        {"lblInfo", "База загружена. Выберите действие/запись-действие."},
        {"btnEdit", "Изменить"},
        {"btnAdd", "Добавить"},
        {"btnDel", "Удалить"},
        {"edtSearch", "Текст для поиска"},
        {"btnSearch", "Найти"},
        {"rbtnAVTOR", "по Автору"},
        {"rbtnNAME", "по Названию"},
        {"rbtnGOD", "по Году изд."},
        {"btnSort", "Сортировать"},
        {"btnExit", "Выход"},
        {"GroupBox1", "Все записи"},
        {"GroupBox2", "Активная запись"},
        {"GroupBox4", "Действия"},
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
    EXPECT_EQ(AccessibleName(Button("btnGo")), U("Создать"));
}

}  // namespace
}  // namespace tomewise::ui::testing
