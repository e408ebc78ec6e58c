// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window's font: the font engine chosen, the fonts beside the program registered, the face found.
#include "ui/window_font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tomewise::ui {

namespace {

const QString kCondensedFamily = QStringLiteral("DejaVu Sans Condensed");
const QString kWideFamily = QStringLiteral("DejaVu Sans");
const QString kDeployedFile = QStringLiteral("DejaVuSansCondensed.ttf");

// The family the font database gave the condensed face beside the program;
// empty where none was registered.
QString& DeployedFamily() {
    static QString family;
    return family;
}

}  // namespace

void ChooseFontEngine() {
#if defined(Q_OS_WIN)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
}

void RegisterFontsBesideProgram() {
#if defined(Q_OS_WIN)
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(name));
        if (id >= 0 && name == kDeployedFile && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            DeployedFamily() = QFontDatabase::applicationFontFamilies(id).constFirst();
        }
    }
#endif
}

QFont WindowFont(int pixels) {
    // The face beside the program is asked for by the name it was given, and
    // by its width: a DejaVu the user installed on Windows is listed under
    // "DejaVu Sans Condensed" too, and took the status line's place.
    const QString& deployed = DeployedFamily();
    const bool ownFamily = deployed.isEmpty() && QFontDatabase::hasFamily(kCondensedFamily);
    QFont font(!deployed.isEmpty() ? deployed : ownFamily ? kCondensedFamily : kWideFamily);
    if (!ownFamily) {
        font.setStretch(QFont::SemiCondensed);
    }
    font.setStyleHint(QFont::SansSerif);
#if defined(Q_OS_WIN)
    // Qt's FreeType engine on Windows hints fully by default and draws the
    // strokes heavier; fontconfig's slight hinting on Linux fits outlines to
    // the pixel rows only, and so does this.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    font.setPixelSize(pixels);
    return font;
}

}  // namespace tomewise::ui
