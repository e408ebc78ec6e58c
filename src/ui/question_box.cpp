#include "ui/question_box.h"

#include <QMessageBox>

namespace tomewise::ui {

bool AskYesNo(QWidget* parent, const QString& text, bool yesIsDefault) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tomewise::ui
