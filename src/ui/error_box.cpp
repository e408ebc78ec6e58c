// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The standard error box, plain text with a Russian "ОК", and the box that tests put in its place.
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tomewise::ui {

namespace {

void ShowStandardErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tomewise"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages name files and quote what they hold: never markup.
    box.setTextFormat(Qt::PlainText);
    // Qt's Russian texts keep the Latin "OK"; a Russian window says "ОК".
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8("ОК"));
    box.exec();
}

ErrorBox& CurrentErrorBox() {
    static ErrorBox box = ShowStandardErrorBox;
    return box;
}

}  // namespace

void ShowErrorBox(const QString& message) { CurrentErrorBox()(message); }

ErrorBox SetErrorBox(ErrorBox box) {
    ErrorBox previous = std::move(CurrentErrorBox());
    CurrentErrorBox() = box ? std::move(box) : ErrorBox(ShowStandardErrorBox);
    return previous;
}

}  // namespace tomewise::ui
