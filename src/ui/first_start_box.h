// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <QString>

class QWidget;

namespace tomewise::ui {

// The variable the launcher sets when it has just made a new catalogue in
// the folder the program starts in.
inline constexpr const char* kNewCatalogueVariable = "TOMEWISE_NEW_CATALOGUE";

// What the window says once on the first start in a catalogue the launcher
// has just made: where it is and how to back it up. Empty on any other
// start. Takes the variable away, so that it is said once and programs
// started from here do not see it.
[[nodiscard]] QString TakeFirstStartNotice();

// Shows the notice in a box over parent, with one "ОК" button.
void ShowFirstStartBox(QWidget* parent, const QString& notice);

}  // namespace tomewise::ui
