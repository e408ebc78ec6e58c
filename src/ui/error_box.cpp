#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tomewise::ui {

namespace {

void ShowStandardErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tomewise"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages name files and quote what they hold: never markup.
    box.setTextFormat(Qt::PlainText);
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
