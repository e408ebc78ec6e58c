// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window's Yes/No question box: no icon, no title, the detail read by assistive technology.
#include "ui/question_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/error_box.h"
#include "ui/window_system_title.h"

namespace tomewise::ui {

bool AskYesNo(QWidget* parent, const QString& text, bool yesIsDefault, const QString& detail) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    for (QAbstractButton* button : box.buttons()) button->setAccessibleDescription(detail);
    SetUpMessageBox(box);
    ClearWindowSystemTitle(box);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tomewise::ui
