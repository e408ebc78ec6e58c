// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real window on the catalogue of the current folder, brought into one
// of the moments the README pictures, for scripts/screenshot.sh. It clicks
// and types on the real controls and then waits, with the box open, until
// it is killed.
//   window_scene delete-question   the question of Delete, for the second book
//   window_scene failed-save       the error box of an Exit whose save fails
//   window_scene search-markup     the message of a search for markup

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "";
    if (scene != "delete-question" && scene != "failed-save" && scene != "search-markup") {
        std::fprintf(stderr, "usage: window_scene delete-question|failed-save|search-markup\n");
        return 2;
    }
    const auto app = tomewise::ui::StartApplication();
    tomewise::ui::TfrmMain window;
    window.show();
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
        } else {
            Type(window, "edtSearch", QString::fromUtf8("<b>Толстой</b><i>?<br>"));
            QTest::mouseClick(Find<QPushButton>(window, "btnSearch"), Qt::LeftButton);
        }
    });
    app->exec();
    return 0;
}
