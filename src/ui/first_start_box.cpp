// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The notice on the first start in a new catalogue, its box, and the new-catalogue mark taken away.
#include "ui/first_start_box.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QtGlobal>

#include "texts/window_text.h"
#include "ui/error_box.h"

namespace tomewise::ui {

QString TakeFirstStartNotice(const QString& folder) {
    const bool made = qEnvironmentVariable(kNewCatalogueVariable) == QLatin1String("1");
    qunsetenv(kNewCatalogueVariable);
    if (!made) return {};
    return QString::fromUtf8(kNewCatalogueOpening) +
           QDir::toNativeSeparators(folder.isEmpty() ? QDir::currentPath() : QDir(folder).absolutePath()) +
           QString::fromUtf8(kNewCatalogueClosing);
}

void ShowFirstStartBox(QWidget* parent, const QString& notice) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tomewise"), notice, QMessageBox::Ok, parent);
    // The folder's name is shown as it is: never markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(kOkButton));
    SetUpMessageBox(box);
    box.exec();
}

void ForgetNewCatalogue(const QString& folder) {
    // rmdir removes only an empty folder of that very name, never a link's
    // target; nothing to do when there is no mark.
    (folder.isEmpty() ? QDir() : QDir(folder)).rmdir(QString::fromUtf8(kNewCatalogueMark));
}

}  // namespace tomewise::ui
