// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The report boxes: their read-only text, buttons, keys and names for a screen reader.
#include "ui/report_dialogs.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/window_text.h"
#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

// Enter presses the focused button, as Space does. The buttons are no
// default ones, so that Enter in the report's text presses none of them.
class EnterPressesFocusedButton : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        button->click();
        return true;
    }
};

QPushButton* AddButton(QDialogButtonBox& box, QObject& enter, const char* name, const char* caption,
                       QDialogButtonBox::ButtonRole role) {
    QPushButton* button = box.addButton(FromUtf8(caption), role);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->installEventFilter(&enter);
    return button;
}

}  // namespace

ReportDialog::ReportDialog(QWidget* parent, const char* objectName, const QString& title, const QString& text)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_DeleteOnClose);

    memReport_ = new QPlainTextEdit(this);
    memReport_->setObjectName(QStringLiteral("memReport"));
    memReport_->setAccessibleName(FromUtf8(kReportTextName));
    memReport_->setReadOnly(true);
    // A read-only text keeps a caret, so that the keys read it line by line.
    memReport_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memReport_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memReport_->setTabChangesFocus(true);
    memReport_->setPlainText(text);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("bxReportButtons"));
    auto* enter = new EnterPressesFocusedButton(buttons);
    QPushButton* save = AddButton(*buttons, *enter, "btnSave", kSaveButton, QDialogButtonBox::ActionRole);
    QPushButton* print = AddButton(*buttons, *enter, "btnPrint", kPrintButton, QDialogButtonBox::ActionRole);
    QPushButton* close = AddButton(*buttons, *enter, "btnClose", kCloseButton, QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, [this] {
        if (save_) save_();
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (print_) print_();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memReport_);
    layout->addWidget(buttons);
    resize(620, 440);
}

void ReportDialog::showEvent(QShowEvent* event) {
    // The report's columns are padded with spaces: a face of one width keeps
    // them in line, at the size of the window's text.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    if (font().pixelSize() > 0) fixed.setPixelSize(font().pixelSize() + 1);
    memReport_->setFont(fixed);
    QDialog::showEvent(event);
    // The report first: a screen reader reads it as the box comes up.
    memReport_->setFocus(Qt::OtherFocusReason);
}

QString ReportDialog::Text() const { return memReport_->toPlainText(); }

}  // namespace tomewise::ui
