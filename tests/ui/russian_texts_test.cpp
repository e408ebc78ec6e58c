// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Everything the user reads is Russian, and every message shows exactly what
// was typed or found: Qt's own buttons and menus, the question box, the error
// box and the status line.

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "texts/window_text.h"
#include "ui/question_box.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// A caption without its shortcut mark and without the key it names after a tab.
QString Caption(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

bool HasLatinLetter(const QString& text) {
    for (const QChar character : text) {
        if ((character >= QLatin1Char('a') && character <= QLatin1Char('z')) ||
            (character >= QLatin1Char('A') && character <= QLatin1Char('Z'))) {
            return true;
        }
    }
    return false;
}

// What a message box showed when it came up.
struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QString> buttons;  // captions, in the box's order
    QString defaultButton;
};

// Watches for the next message boxes; each is recorded and closed with the
// button of the given role, in order.
class BoxWatcher {
  public:
    explicit BoxWatcher(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    std::vector<SeenBox> seen;

  private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || answers_.empty()) return;
        SeenBox record;
        record.title = box->windowTitle();
        record.text = box->text();
        record.format = box->textFormat();
        record.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) record.buttons.push_back(Caption(button->text()));
        if (box->defaultButton() != nullptr) record.defaultButton = Caption(box->defaultButton()->text());
        seen.push_back(record);
        QAbstractButton* answer = box->button(answers_.front());
        answers_.erase(answers_.begin());
        if (answer != nullptr) answer->click();
    }

    std::vector<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

class RussianTextsTest : public StandardWindowTest {};

TEST_F(RussianTextsTest, DeleteAsksInTheRealQuestionBoxWithRussianButtonsAndNoTitle) {
    window->SetQuestion([this](const QString& text, bool yesIsDefault) {
        return AskYesNo(window.get(), text, yesIsDefault);
    });
    ClickRow(1);
    BoxWatcher watcher({QMessageBox::No, QMessageBox::Yes});
    Click("btnDel");
    ASSERT_EQ(watcher.seen.size(), 1u);
    const SeenBox& box = watcher.seen[0];
    EXPECT_EQ(box.title, QString());
    EXPECT_EQ(box.text, U(kAskDelete));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    std::vector<QString> buttons = box.buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<QString>{U("Да"), U("Нет")}));
    EXPECT_EQ(box.defaultButton, U("Да"));
    EXPECT_FALSE(Button("btnGo")->isEnabled());  // No changed nothing

    Click("btnDel");
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_TRUE(Button("btnGo")->isEnabled());
}

TEST_F(RussianTextsTest, FailedSaveAtExitShowsARussianErrorBoxAsPlainText) {
    BreakBookFile();
    SetErrorBox({});  // the real box
    BoxWatcher watcher({QMessageBox::Ok});
    answers.push_back(false);
    Click("btnExit");

    ASSERT_EQ(watcher.seen.size(), 1u);
    const SeenBox& box = watcher.seen[0];
    EXPECT_TRUE(box.text.startsWith(U("Не удалось сохранить базу: bBook.tmw: "))) << box.text.toStdString();
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.buttons, std::vector<QString>{U("ОК")});
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RussianTextsTest, EditorMenusAreRussian) {
    for (const char* name : {"edtSearch", "edtAVTOR"}) {
        const std::unique_ptr<QMenu> menu(Editor(name)->createStandardContextMenu());
        int captions = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            ++captions;
            EXPECT_FALSE(HasLatinLetter(Caption(action->text())))
                << name << ": " << action->text().toStdString();
        }
        EXPECT_GT(captions, 0) << name;
    }
}

// Markup in a query is shown as typed: tags are not read, <br> breaks no line.
TEST_F(RussianTextsTest, StatusLineShowsTheQueryExactlyAsTyped) {
    const QString query = U("<b>X</b><i>y<br>z &amp;");
    TypeInto("edtSearch", query);
    Click("btnSearch");
    EXPECT_EQ(Status(), U(SearchStatusText(query.toStdString(), 0).c_str()));

    auto* status = Get<QLabel>("lblInfo");
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    const QFontMetrics metrics(status->font());
    EXPECT_GE(status->sizeHint().width(), metrics.horizontalAdvance(Status()));
    EXPECT_LT(status->sizeHint().height(), 2 * metrics.lineSpacing());
}

}  // namespace
}  // namespace tomewise::ui::testing
