// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What a screen reader is given to say after each key, asked in-process:
// the notification in the status bar and when it shows, the descriptions
// read with the focused control, and where the focus goes. The speech
// itself is checked with the real Orca by scripts/orca-sequence.sh.

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "texts/apply_result_text.h"
#include "texts/window_speech_text.h"
#include "texts/window_text.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class HeardTest : public StandardWindowTest {
  protected:
    void SetUp() override {
        StandardWindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Quiet();  // the start message has been told
    }

    QAccessibleInterface* Accessible(const char* name) const {
        return QAccessible::queryAccessibleInterface(Get<QWidget>(name));
    }
    QString Description(const char* name) const { return Accessible(name)->text(QAccessible::Description); }
    QString PanelName() const { return Accessible("GroupBox2")->text(QAccessible::Name); }
    QString Focused() const {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // What the status bar's notification says next, if it is shown within
    // the time a command's message settles; empty when it stays hidden.
    QString Told() const {
        QAccessibleInterface* notification = Accessible("lblInfo")->child(0);
        if (notification == nullptr) return {};
        if (!QTest::qWaitFor([&] { return !notification->state().invisible; }, 400)) return {};
        return notification->text(QAccessible::Name);
    }
    // Waits until a notification shown has hidden again.
    static void Quiet() { QTest::qWait(1200); }
};

TEST_F(HeardTest, MessageShownWhileTheStatusLineHasTheFocusIsTold) {
    ClickRow(1);
    Click("btnEdit");
    Click("btnGo");
    ASSERT_EQ(Focused(), U("lblInfo"));
    // The result is read as the focus, and not told a second time.
    EXPECT_EQ(Told(), QString());
    // A message written later, the focus staying, is told.
    const QString later = U("Файл bBook.tmw изменён другой программой. Показана его новая версия.");
    window->ShowInfo(later);
    EXPECT_EQ(Told(), later);
    EXPECT_EQ(Focused(), U("lblInfo"));
}

TEST_F(HeardTest, RefusedApplyPutsTheFocusOnTheEmptyFieldThatSaysTheError) {
    struct Case {
        const char* name;
        const char* command;
        const char* emptied;  // the editor left empty
    };
    for (const Case& c : {Case{"Add", "btnAdd", "edtAVTOR"}, Case{"EditTitle", "btnEdit", "edtNAME"},
                          Case{"EditAuthor", "btnEdit", "edtAVTOR"}}) {
        SCOPED_TRACE(c.name);
        ClickRow(2);
        Click(c.command);
        Editor(c.emptied)->clear();
        Click("btnGo");
        EXPECT_EQ(Status(), U(kMsgFieldsEmpty));
        EXPECT_EQ(Focused(), U(c.emptied));
        EXPECT_TRUE(Editor(c.emptied)->isReadOnly());
        EXPECT_EQ(Description(c.emptied), U(kMsgFieldsEmpty));
        // Read with the field, so not told apart; read again each time the
        // focus comes back to it.
        EXPECT_EQ(Told(), QString());
        Get<QWidget>("lstB")->setFocus(Qt::TabFocusReason);
        Editor(c.emptied)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Description(c.emptied), U(kMsgFieldsEmpty));
        // Up or Down, which move nothing there, say it again.
        Quiet();
        Press(Qt::Key_Down);
        EXPECT_EQ(Told(), U(kMsgFieldsEmpty));
        Quiet();
        Press(Qt::Key_Up);
        EXPECT_EQ(Told(), U(kMsgFieldsEmpty));
        // Until the next message.
        Click("btnSearch");
        EXPECT_EQ(Description(c.emptied), QString());
        Quiet();
    }
}

TEST_F(HeardTest, SortSaysWhatItDidAndKeepsTheStatusLine) {
    const QString status = Status();
    struct Case {
        const char* radio;
        const char* said;
    };
    for (const Case& c : {Case{"rbtnNAME", kSaySortedByTitle}, Case{"rbtnGOD", kSaySortedByYear},
                          Case{"rbtnAVTOR", kSaySortedByAuthor}, Case{"rbtnAVTOR", kSaySortedByAuthor}}) {
        SCOPED_TRACE(c.radio);
        Get<QRadioButton>(c.radio)->setChecked(true);
        Button("btnSort")->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Space);
        EXPECT_EQ(Told(), U(c.said));
        EXPECT_EQ(Status(), status);
        Quiet();
        // Once hidden, the status bar's notification is invisible; it keeps
        // the note as its name until the next message, for a screen reader
        // that reads it late.
        EXPECT_TRUE(Accessible("lblInfo")->child(0)->state().invisible);
        EXPECT_EQ(Accessible("lblInfo")->child(0)->text(QAccessible::Name), U(c.said));
    }
}

TEST_F(HeardTest, F3PastTheHitsSaysSoAndAnArrowKeepsThemReachable) {
    TypeInto("edtSearch", U("Полка 2"));  // rows 1, 3 and 4
    Click("btnSearch");
    Quiet();
    List()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusRow(), 1);
    Press(Qt::Key_F3);
    Press(Qt::Key_F3);
    EXPECT_EQ(FocusRow(), 4);
    Press(Qt::Key_F3);
    EXPECT_EQ(FocusRow(), 4);
    EXPECT_EQ(Told(), U(kSayNoMoreHits));
    Quiet();

    // Up selects row 3 alone and lets the hits go; F3 still goes on to the
    // next hit, which becomes the selected row and the current book.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    ASSERT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(FocusRow(), 1);
    Press(Qt::Key_F3);
    EXPECT_EQ(FocusRow(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(catalogue.curRec, 4);
    Press(Qt::Key_Backtab, Qt::NoModifier);  // leaves the list
    List()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(List(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(FocusRow(), 1);
    QTest::keyClick(List(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(FocusRow(), 1);
    EXPECT_EQ(Told(), U(kSayNoMoreHits));
    Quiet();

    // A refill of the list forgets the hits.
    Click("btnSort");
    Quiet();
    List()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_F3);
    EXPECT_EQ(Told(), U(kSayNoMoreHits));
}

TEST_F(HeardTest, AfterApplyTheCurrentBookIsNamedWhereverTheFocusMarkStands) {
    ClickRow(3);
    Click("btnEdit");
    Click("btnGo");
    // The panel shows the first row's book, the focus mark stands on row 3.
    ASSERT_EQ(catalogue.curRec, 1);
    ASSERT_EQ(FocusRow(), 3);
    const QString current = U(kSayCurrentRecord) + U("1. Толстой Л.Н., «Война и мир»");
    EXPECT_EQ(Description("lblInfo"), current);

    List()->setFocus(Qt::TabFocusReason);
    QAccessibleTableInterface* table = Accessible("lstB")->tableInterface();
    EXPECT_EQ(table->cellAt(3, 1)->text(QAccessible::Description), U(kSayRowNotSelected) + U(", ") + current);
    // Other rows and the current row itself say only whether they are selected.
    EXPECT_EQ(table->cellAt(2, 1)->text(QAccessible::Description), U(kSayRowNotSelected));
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Description), QString());
    // Another book made current puts the status line's own description back.
    ClickRow(2);
    EXPECT_EQ(Description("lblInfo"), U(kSayCreditsKey));
}

TEST_F(HeardTest, DeleteNamesTheCurrentBookAndNeverOneThatIsGone) {
    std::vector<QString> details;
    window->SetQuestion([&](const QString& text, bool) {
        questions.push_back({text, true});
        return true;
    });
    // With no book made current yet, Delete says so and asks nothing.
    Click("btnDel");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Status(), U(kMsgSelectRecordFirst));
    EXPECT_FALSE(Button("btnGo")->isEnabled());

    // The last row deleted, no book is current: the same again, not a
    // question about the deleted book.
    ClickRow(4);
    Click("btnDel");
    ASSERT_EQ(questions.size(), 1u);
    Click("btnGo");
    ASSERT_EQ(catalogue.bookCount, 4);
    Click("btnDel");
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Status(), U(kMsgSelectRecordFirst));
    EXPECT_FALSE(Button("btnGo")->isEnabled());
}

TEST_F(HeardTest, EveryInstructionIsReadWithTheControlThatTakesTheFocus) {
    ClickRow(0);
    Click("btnEdit");
    // The focus enters the panel, which a screen reader names first: by the
    // instruction, in the input state.
    EXPECT_EQ(Focused(), U("edtAVTOR"));
    EXPECT_EQ(PanelName(), U(kEditInstruction));
    EXPECT_EQ(Told(), QString());
    Click("btnGo");
    EXPECT_EQ(PanelName(), U(kSayRecordPanel));
    Quiet();

    Click("btnAdd");
    EXPECT_EQ(PanelName(), U(kAddInstruction));
    EXPECT_EQ(Told(), QString());
    TypeInto("edtAVTOR", U("Гоголь Н.В."));
    TypeInto("edtNAME", U("Нос"));
    Click("btnGo");
    Quiet();

    ClickRow(0);
    answers = {true};
    Click("btnDel");
    EXPECT_EQ(Focused(), U("btnGo"));
    // Delete's instruction comes after its question, which the window's
    // title follows when read: it is told apart, ahead of them, and the
    // panel keeps its name, so that it is not said twice; then Apply with
    // the fields to check.
    EXPECT_EQ(Told(), U(kDeleteInstruction));
    EXPECT_EQ(PanelName(), U(kSayRecordPanel));
    EXPECT_TRUE(Description("btnGo").startsWith(U("Автор: Толстой Л.Н.; Назв.: Война и мир")))
        << Description("btnGo").toStdString();
    Click("btnGo");
    EXPECT_EQ(PanelName(), U(kSayRecordPanel));
}

TEST_F(HeardTest, CreditsAreReadLineByLineWithTheArrows) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg) warnings << text;
        });
    Get<QWidget>("lblInfo")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    auto* credits = Get<QPlainTextEdit>("memAbout");
    ASSERT_EQ(Focused(), U("memAbout"));
    EXPECT_EQ(credits->textCursor().blockNumber(), 0);
    Press(Qt::Key_Down);
    EXPECT_EQ(credits->textCursor().blockNumber(), 1);
    EXPECT_EQ(credits->textCursor().block().text(), credits->document()->findBlockByNumber(1).text());
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(credits->textCursor().blockNumber(), credits->document()->blockCount() - 1);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(credits->textCursor().blockNumber(), 0);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    // The text stays as it is; Escape closes it.
    EXPECT_TRUE(credits->isReadOnly());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(credits->isVisible());
}

}  // namespace
}  // namespace tomewise::ui::testing
