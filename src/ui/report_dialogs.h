// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The boxes «Повторы» and «Статистика»: a report's plain text with «Сохранить…» and «Печать…».
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tomewise::ui {

// A report shown as its text, read-only, over the window: the text takes
// the focus, so that a screen reader reads it and the arrow keys move
// through it; «Сохранить…» and «Печать…» hand the report on, «Закрыть» and
// Escape close the box. The text is plain text, never markup.
class ReportDialog : public QDialog {
    Q_OBJECT
  public:
    ReportDialog(QWidget* parent, const char* objectName, const QString& title, const QString& text);

    void SetSave(std::function<void()> save) { save_ = std::move(save); }
    void SetPrint(std::function<void()> print) { print_ = std::move(print); }

    [[nodiscard]] QString Text() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QPlainTextEdit* memReport_ = nullptr;
    std::function<void()> save_;
    std::function<void()> print_;
};

}  // namespace tomewise::ui
