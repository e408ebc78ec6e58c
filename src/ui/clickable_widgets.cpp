// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Clicks by mouse and by key for the status line and the credits panel, and the focus frame.
#include "ui/clickable_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tomewise::ui {

namespace {

// The keys that press a focused control, as they press a button.
bool IsPressKey(const QKeyEvent& event) {
    // Enter on the number pad arrives with KeypadModifier set, so that flag is masked out;
    // Ctrl+Space or Shift+Return still fails the test.
    const Qt::KeyboardModifiers others = event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (others != Qt::NoModifier) {
        return false;
    }
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The label keeps getting the mouse while the button is held, so dragging off it before
    // release cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    if (IsPressKey(*event)) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset by one pixel on each side: a 100 by 20 label gets a 98 by 18 frame at (1, 1).
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void ClickableMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // Mouse events of a scroll area come through its viewport, so the position is in viewport
    // coordinates and is tested against that rectangle.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void ClickableMemo::keyPressEvent(QKeyEvent* event) {
    // Tested before the base class, which would otherwise get these keys; Escape counts only with
    // no modifier at all.
    if (IsPressKey(*event) || (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)) {
        event->accept();
        emit clicked();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tomewise::ui
