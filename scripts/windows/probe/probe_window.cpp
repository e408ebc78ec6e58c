// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A window with Cyrillic captions in the program's font, a button, Qt's own
// buttons in Russian and the family the font resolved to, to look at.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include "probe_setup.h"

// Builds the window by hand and runs it until it is closed. The font engine is chosen before
// QApplication, whose constructor loads the platform plugin. Fonts are registered before the first
// WindowFont call, because that function keeps its family lookup in a static for later calls. A
// failed load of fonts or translations does not stop the program: the outcome goes into the
// details label.
int main(int argc, char* argv[]) {
    probe::ChooseFontEngine();
    QApplication application(argc, argv);
    const QStringList families = probe::LoadDeployedFonts();
    // installTranslator does not take ownership, so the translator has to outlive the widgets. As
    // a local declared before the window it is destroyed after it.
    QTranslator qtTexts;
    const bool translated = probe::LoadQtTexts(qtTexts);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setFont(probe::WindowFont(11));

    QWidget window;
    window.setObjectName(QStringLiteral("frmProbe"));
    window.setWindowTitle(QStringLiteral("Tomewise probe"));
    auto* layout = new QVBoxLayout(&window);

    auto* caption = new QLabel(QStringLiteral("Каталог домашней библиотеки: «Война и мир», Толстой Л. Н."));
    caption->setObjectName(QStringLiteral("lblCaption"));
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);

    auto* large = new QLabel(QStringLiteral("Жанр, полка, год — ЁЖИК съел щуку"));
    large->setObjectName(QStringLiteral("lblLarge"));
    large->setTextFormat(Qt::PlainText);
    large->setFont(probe::WindowFont(13));
    layout->addWidget(large);

    // The label shows what the first two calls achieved. The multi-argument arg fills the places
    // in one pass, so a "%2" inside a family name would stay as it is.
    auto* details = new QLabel(QStringLiteral("Шрифт: %1; загружены: %2; переводы Qt: %3")
                                   .arg(probe::ResolvedFamily(caption->font()),
                                        families.isEmpty() ? QStringLiteral("нет") : families.join(u", "),
                                        translated ? QStringLiteral("да") : QStringLiteral("нет")));
    details->setObjectName(QStringLiteral("lblDetails"));
    details->setTextFormat(Qt::PlainText);
    layout->addWidget(details);

    auto* close = new QPushButton(QStringLiteral("Закрыть окно"));
    close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    // The standard buttons take their captions through the installed translator. Cancel has the
    // reject role, so its click arrives as rejected.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("btnsQt"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QWidget::close);

    window.move(40, 40);
    window.show();
    return application.exec();
}
