// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Creating the application object, or one line and status 1 when there is no window system.
#pragma once

#include <memory>

#include "ui/tomewise_application.h"

namespace tomewise::ui {

// The line the program prints when it finds no window system to open its
// window on (UTF-8, Russian and English).
extern const char* const kNoDisplayMessage;

// Creates the application object. When Qt can reach no window system (no
// display, a display that does not answer, no platform plugin), prints
// kNoDisplayMessage as the one line on standard error and ends the program
// with exit status 1, instead of Qt's abort. What Qt says while it starts is
// held back until it has started, and then passed on.
std::unique_ptr<TomewiseApplication> StartApplication();

}  // namespace tomewise::ui
