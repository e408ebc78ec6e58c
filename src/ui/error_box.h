// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The application's error box, `SetErrorBox` to replace it, and the look every box of the program has.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;

namespace tomewise::ui {

// The application's error box: errors that escape a command and problems the
// load found are shown here.
using ErrorBox = std::function<void(const QString& message)>;

void ShowErrorBox(const QString& message);

// Replaces the box (tests watch it this way); returns the previous one. An
// empty function restores the standard box.
ErrorBox SetErrorBox(ErrorBox box);

// Gives a box of the program the window's look: its text in the window's
// face (ui/window_font.h) rather than the system's message font, which on
// Windows without that face is a serif fallback, and the standard icon of
// its kind, drawn by the style where the system's own does not come (Wine's
// and some Windows' shells give none). Called once its icon and buttons
// are set.
void SetUpMessageBox(QMessageBox& box);

}  // namespace tomewise::ui
