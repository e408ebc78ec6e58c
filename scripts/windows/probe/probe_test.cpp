// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Checks, on the platform it runs on, what the window needs from beside its
// .exe: the deployed font is the one that draws (and it is the narrow face),
// Cyrillic has glyphs, and Qt's own buttons speak Russian.
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QRawFont>
#include <QTranslator>
#include <QtTest>

#include "probe_setup.h"

class ProbeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        families_ = probe::LoadDeployedFonts();
        QVERIFY2(!families_.isEmpty(), "no font registered from the fonts folder beside the program");
    }

    // The width Qt lays a caption out with is the width the deployed file
    // gives it, read from that file alone: the resolved family's name could
    // be a substitute (the regular DejaVu Sans is about a tenth wider).
    void WindowFontIsTheDeployedCondensedFace() {
        const QString caption = QStringLiteral("Каталог домашней библиотеки: «Война и мир»");
        const QRawFont deployed(
            QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/DejaVuSansCondensed.ttf"), 11);
        QVERIFY(deployed.isValid());
        const QList<quint32> glyphs = deployed.glyphIndexesForString(caption);
        qreal fileWidth = 0;
        for (const QPointF& advance : deployed.advancesForGlyphIndexes(glyphs)) fileWidth += advance.x();

        const QFont font = probe::WindowFont(11);
        const int laidOut = QFontMetrics(font).horizontalAdvance(caption);
        qInfo("%s resolved to %s (asked with stretch %d): %d px, the file gives %.1f px",
              qPrintable(font.family()), qPrintable(probe::ResolvedFamily(font)), font.stretch(), laidOut,
              fileWidth);
        QVERIFY2(
            qAbs(laidOut - fileWidth) <= 2.0,
            qPrintable(QStringLiteral("laid out %1 px, the file gives %2 px").arg(laidOut).arg(fileWidth)));
    }

    void CyrillicHasGlyphs() {
        const QFontMetrics metrics(probe::WindowFont(11));
        for (const char32_t letter : U"АаЁёЖжЩщЯя№«»—") {
            if (letter == 0) break;
            QVERIFY2(metrics.inFontUcs4(letter), qPrintable(QString::number(letter, 16)));
        }
    }

    void QtButtonsSpeakRussian() {
        QTranslator qtTexts;
        QVERIFY2(probe::LoadQtTexts(qtTexts), "qtbase_ru.qm not found in Qt's translations folder");
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    }

  private:
    QStringList families_;
};

// As QTEST_MAIN, with the font engine chosen before the application starts.
int main(int argc, char* argv[]) {
    probe::ChooseFontEngine();
    QApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    ProbeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "probe_test.moc"
