// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "probe_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace probe {

void ChooseFontEngine() {
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
}

QStringList LoadDeployedFonts() {
    QStringList families;
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(name));
        if (id >= 0) families += QFontDatabase::applicationFontFamilies(id);
    }
    families.removeDuplicates();
    return families;
}

bool LoadQtTexts(QTranslator& translator) {
    if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

QFont WindowFont(int pixels) {
    // Fontconfig lists the narrow face under a family name of its own; Qt's
    // FreeType database on Windows lists it as the semi-condensed face of
    // "DejaVu Sans" (unless a DejaVu Sans Condensed is installed).
    static const bool ownFamily = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed"));
    QFont font(ownFamily ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    if (!ownFamily) font.setStretch(QFont::SemiCondensed);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QString ResolvedFamily(const QFont& font) { return QFontInfo(font).family(); }

}  // namespace probe
