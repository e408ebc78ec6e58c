// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The application's error box, and `SetErrorBox` to replace it.
#pragma once

#include <QString>
#include <functional>

namespace tomewise::ui {

// The application's error box: errors that escape a command and problems the
// load found are shown here.
using ErrorBox = std::function<void(const QString& message)>;

void ShowErrorBox(const QString& message);

// Replaces the box (tests watch it this way); returns the previous one. An
// empty function restores the standard box.
ErrorBox SetErrorBox(ErrorBox box);

}  // namespace tomewise::ui
