// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The application object: no command line for Qt, the fonts, Qt's Russian texts, errors in a box.
#include "ui/tomewise_application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <exception>

#include "ui/error_box.h"
#include "ui/outline_style.h"
#include "ui/window_font.h"

namespace tomewise::ui {

namespace {

// What Qt sees of the command line: the program's name and nothing else.
// QApplication keeps references to both for its whole life.
int qtArgc = 1;
char qtProgramName[] = "tomewise";
char* qtArgv[] = {qtProgramName, nullptr};

// The command line for Qt, once what must precede the application object is
// done: the choice of the font engine.
int& QtArgcWithFontEngineChosen() {
    ChooseFontEngine();
    return qtArgc;
}

}  // namespace

TomewiseApplication::TomewiseApplication() : QApplication(QtArgcWithFontEngineChosen(), qtArgv) {
    setApplicationName(QStringLiteral("Tomewise"));
    RegisterFontsBesideProgram();
    // The interface is Russian by design, so Qt's own texts are too.
    if (qtTexts_.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTexts_);
    } else {
        qWarning(
            "Tomewise: qtbase_ru.qm not found, Qt's own buttons stay English "
            "(install qt6-translations-l10n)");
    }
    // One look on every desktop: the window's geometry is fixed, so the
    // controls must draw the same everywhere.
    // Fusion, outlined anew under a high-contrast palette.
    setStyle(new OutlineStyle);
}

bool TomewiseApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
    return false;
}

}  // namespace tomewise::ui
