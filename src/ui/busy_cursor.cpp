// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The wait cursor shown over the program, and taken away once.
#include "ui/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tomewise::ui {

// Pushes one wait cursor onto Qt's override stack and pops it once: shown_ keeps the destructor
// from popping again after End().
BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { End(); }

void BusyCursor::End() {
    if (!shown_) return;
    shown_ = false;
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace tomewise::ui
