// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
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
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
#endif
}

QFont WindowFont(int pixels) {
    const bool ownFamily = QFontDatabase::hasFamily(kCondensedFamily);
    QFont font(ownFamily ? kCondensedFamily : kWideFamily);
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
