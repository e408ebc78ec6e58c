// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What a Qt program needs on Windows before its first window: the fonts and
// Qt's Russian texts that lie beside its .exe.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace probe {

// On Windows, Qt's platform plugin draws with FreeType instead of GDI unless
// QT_QPA_PLATFORM says otherwise: GDI hands a request for DejaVu Sans
// Condensed to an installed regular DejaVu Sans, and FreeType lays text out
// exactly as on Linux. Call it before the application object is made.
void ChooseFontEngine();

// Registers every .ttf in the fonts folder beside the program; returns the
// families they brought, as the font database names them.
QStringList LoadDeployedFonts();

// Loads qtbase_ru.qm from Qt's translations folder (qt.conf beside the
// program points it at the deployed one) and installs it.
bool LoadQtTexts(QTranslator& translator);

// The window's font: DejaVu Sans Condensed, at the given pixel size. Call it
// after LoadDeployedFonts.
QFont WindowFont(int pixels);

// The family Qt actually draws a font with.
QString ResolvedFamily(const QFont& font);

}  // namespace probe
