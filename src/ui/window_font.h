// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// DejaVu Sans Condensed for every text of the window: the font engine, the fonts and the face.
#pragma once

#include <QFont>

namespace tomewise::ui {

// Every text of the window is drawn in DejaVu Sans Condensed: it holds
// Cyrillic and is narrow enough for the fixed geometry. On Linux the package
// installs it; on Windows it lies in the "fonts" folder beside the program.

// The pixel size of the window's text (its 8 points), which the boxes take too.
inline constexpr int kWindowTextPixels = 11;

// On Windows, makes Qt's platform draw text with FreeType instead of GDI,
// unless QT_QPA_PLATFORM names a platform already: GDI gives a request for
// the condensed face to a regular DejaVu Sans the user may have installed
// (a tenth wider, and captions are cut), and FreeType lays text out to the
// pixel as on Linux. Nothing elsewhere. Called before the application
// object is made.
void ChooseFontEngine();

// On Windows, registers the fonts in the "fonts" folder beside the program
// with Qt's font database. Nothing elsewhere. Called once the application
// object exists.
void RegisterFontsBesideProgram();

// The window's font at the given pixel size. Fontconfig lists the condensed
// face as a family of its own; Qt's FreeType database on Windows lists it as
// the semi-condensed face of "DejaVu Sans", and so it is asked for there.
QFont WindowFont(int pixels);

}  // namespace tomewise::ui
