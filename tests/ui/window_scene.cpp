// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real window on the catalogue of the current folder, brought into one
// of the moments the README pictures, for scripts/screenshot.sh. It clicks
// and types on the real controls and then waits, with the box open, until
// it is killed.
//   window_scene delete-question   the question of Delete, for the second book
//   window_scene failed-save       the error box of an Exit whose save fails
//   window_scene search-markup     the message of a search for markup
//   window_scene high-contrast     an inverse high-contrast palette, the list
//                                  focused on a search's second hit
//   window_scene first-start       the box of the first start in a catalogue
//                                  the launcher has just made; the folder it
//                                  names is TOMEWISE_SCENE_FOLDER when set (the
//                                  picture's own example), else the current one
//   window_scene list-menu         the book list's menu, opened by the right
//                                  button over a search's hits
//   window_scene statistics-dialog the box of «Статистика…»

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/first_start_box.h"
#include "ui/frm_main.h"
#include "ui/window_system_start.h"

namespace {

template <typename Control>
Control* Find(QWidget& window, const char* name) {
    return window.findChild<Control*>(QString::fromUtf8(name));
}

void ClickRow(QWidget& window, int row) {
    auto* list = Find<QAbstractItemView>(window, "lstB");
    const QModelIndex index = list->model()->index(row, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
}

void Type(QWidget& window, const char* editorName, const QString& text) {
    auto* editor = Find<QLineEdit>(window, editorName);
    editor->setFocus();
    for (const char32_t character : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                            Qt::NoModifier);
    }
}

// White on black, with a cyan selection, as desktops' inverse high-contrast
// themes have it.
QPalette InverseHighContrast() {
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                               QPalette::Button, QPalette::ToolTipBase}) {
            palette.setColor(group, role, Qt::black);
        }
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                               QPalette::BrightText, QPalette::ToolTipText}) {
            palette.setColor(group, role, Qt::white);
        }
        palette.setColor(group, QPalette::Highlight, QColor(0x1A, 0xEB, 0xFF));
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Mid, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Dark, Qt::white);
        palette.setColor(group, QPalette::Shadow, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Button, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor(0x3F, 0xF2, 0x3F));
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x1A, 0xEB, 0xFF));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
    return palette;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "";
    if (scene != "delete-question" && scene != "failed-save" && scene != "search-markup" &&
        scene != "high-contrast" && scene != "first-start" && scene != "list-menu" &&
        scene != "statistics-dialog") {
        std::fprintf(
            stderr,
            "usage: window_scene delete-question|failed-save|search-markup|high-contrast|first-start|"
            "list-menu|statistics-dialog\n");
        return 2;
    }
    const auto app = tomewise::ui::StartApplication();
    // TOMEWISE_SCENE_PALETTE=high-contrast shows any scene under that palette.
    if (scene == "high-contrast" ||
        qEnvironmentVariable("TOMEWISE_SCENE_PALETTE") == QLatin1String("high-contrast")) {
        QApplication::setPalette(InverseHighContrast());
    }
    tomewise::ui::TfrmMain window;
    window.show();
    if (scene == "first-start") {
        // The window's own notice, as the launcher's word makes it.
        qputenv(tomewise::ui::kNewCatalogueVariable, "1");
        QString notice = tomewise::ui::TakeFirstStartNotice();
        if (const QString shown = qEnvironmentVariable("TOMEWISE_SCENE_FOLDER"); !shown.isEmpty()) {
            notice.replace(QDir::toNativeSeparators(QDir::currentPath()), shown);
        }
        QTimer::singleShot(300, &window,
                           [&window, notice] { tomewise::ui::ShowFirstStartBox(&window, notice); });
        app->exec();
        return 0;
    }
    QTimer::singleShot(300, &window, [&window, scene] {
        if (scene == "delete-question") {
            ClickRow(window, 1);
            QTest::mouseClick(Find<QPushButton>(window, "btnDel"), Qt::LeftButton);
        } else if (scene == "failed-save") {
            ClickRow(window, 1);
            // A folder takes the book file's name, so the save cannot replace it.
            std::filesystem::remove("bBook.tmw");
            std::filesystem::create_directory("bBook.tmw");
            std::ofstream("bBook.tmw/keep") << "x";
            QTest::mouseClick(Find<QPushButton>(window, "btnExit"), Qt::LeftButton);
        } else if (scene == "high-contrast") {
            ClickRow(window, 0);
            Type(window, "edtSearch", QString::fromUtf8("Толстой"));
            QTest::mouseClick(Find<QPushButton>(window, "btnSearch"), Qt::LeftButton);
            auto* list = Find<QAbstractItemView>(window, "lstB");
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_F3);
        } else if (scene == "list-menu") {
            Type(window, "edtSearch", QString::fromUtf8("Толстой"));
            QTest::mouseClick(Find<QPushButton>(window, "btnSearch"), Qt::LeftButton);
            auto* list = Find<QAbstractItemView>(window, "lstB");
            list->setFocus(Qt::TabFocusReason);
            const QRect row = list->visualRect(list->model()->index(1, 1));
            QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
            if (auto* menu = Find<QMenu>(window, "mnuList"); menu != nullptr)
                QTest::keyClick(menu, Qt::Key_Down);
        } else if (scene == "statistics-dialog") {
            Find<QAction>(window, "actStatistics")->trigger();
        } else {
            Type(window, "edtSearch", QString::fromUtf8("<b>Толстой</b><i>?<br>"));
            QTest::mouseClick(Find<QPushButton>(window, "btnSearch"), Qt::LeftButton);
        }
    });
    app->exec();
    return 0;
}
