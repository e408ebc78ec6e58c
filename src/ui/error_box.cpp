// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The standard error box with a Russian "ОК", the box tests put in its place, and every box's look.
#include "ui/error_box.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "texts/window_text.h"
#include "ui/window_font.h"

namespace tomewise::ui {

namespace {

void ShowStandardErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tomewise"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages name files and quote what they hold: never markup.
    box.setTextFormat(Qt::PlainText);
    // Qt's Russian texts keep the Latin "OK"; a Russian window says "ОК".
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(kOkButton));
    SetUpMessageBox(box);
    box.exec();
}

// The style's picture for a box's kind.
QStyle::StandardPixmap StandardPictureOf(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Information:
            return QStyle::SP_MessageBoxInformation;
        case QMessageBox::Warning:
            return QStyle::SP_MessageBoxWarning;
        case QMessageBox::Critical:
            return QStyle::SP_MessageBoxCritical;
        default:
            return QStyle::SP_MessageBoxQuestion;
    }
}

// Whether a pixmap shows anything: the system's icon can come back empty,
// or with every pixel transparent.
bool ShowsSomething(const QPixmap& pixmap) {
    if (pixmap.isNull()) return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) return true;
        }
    }
    return false;
}

ErrorBox& CurrentErrorBox() {
    static ErrorBox box = ShowStandardErrorBox;
    return box;
}

}  // namespace

void SetUpMessageBox(QMessageBox& box) {
    box.setFont(WindowFont(kWindowTextPixels));
    auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (box.icon() == QMessageBox::NoIcon || iconLabel == nullptr || ShowsSomething(iconLabel->pixmap())) {
        return;
    }
    // The style's own picture of the kind, at the size the style gives a
    // box's icon; the box keeps its kind, which assistive technology reads.
    QStyle* style = box.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    QPixmap picture = style->standardPixmap(StandardPictureOf(box.icon()), nullptr, &box);
    if (picture.isNull()) return;
    if (picture.width() != size) {
        picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    iconLabel->setPixmap(picture);
    // The box makes room for its icon only when it lays itself out, as
    // setting its (unchanged) informative text makes it do.
    box.setInformativeText(box.informativeText());
}

void ShowErrorBox(const QString& message) { CurrentErrorBox()(message); }

ErrorBox SetErrorBox(ErrorBox box) {
    ErrorBox previous = std::move(CurrentErrorBox());
    CurrentErrorBox() = box ? std::move(box) : ErrorBox(ShowStandardErrorBox);
    return previous;
}

}  // namespace tomewise::ui
