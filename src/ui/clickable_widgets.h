// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A label and a read-only memo with a click event, clicked from the keyboard too.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>

namespace tomewise::ui {

// A label with a click event (the status line). With the keyboard focus,
// Space, Enter and Return click it too, and it shows a focus frame.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A read-only multi-line text with a click event (the credits panel).
// Space, Enter, Return and Escape click it from the keyboard.
class ClickableMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tomewise::ui
