// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Nothing of the window is cut off: every control lies inside its parent and
// every caption fits its control. The window keeps its size in logical
// pixels at any scale and is drawn in the screen's device pixels: CTest runs
// that check once more with QT_SCALE_FACTOR=2, where the window is drawn at
// twice its size.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

class HiDpiTest : public StandardWindowTest {
  protected:
    [[nodiscard]] std::vector<QWidget*> Controls() const {
        const QRegularExpression controlName(
            QStringLiteral("^(lst|mem|edt|cmb|btn|lbl|rbtn|GroupBox|Label)"));
        const QList<QWidget*> found = window->findChildren<QWidget*>(controlName);
        return {found.begin(), found.end()};
    }
};

TEST_F(HiDpiTest, IsDrawnInTheDevicePixelsOfItsScale) {
    const int scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toInt();
    ASSERT_GE(scale, 1);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale);
    EXPECT_EQ(window->size(), QSize(714, 351));

    const QImage picture = window->grab().toImage();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), scale);
    ASSERT_EQ(picture.size(), QSize(714, 351) * scale);
    if (scale == 1) return;
    // Drawn at the full resolution, not a scale-1 picture magnified: in a
    // magnified one every scale x scale block of device pixels is one colour.
    int detailedBlocks = 0;
    for (int top = 0; top < picture.height(); top += scale) {
        for (int left = 0; left < picture.width(); left += scale) {
            const QRgb corner = picture.pixel(left, top);
            bool uniform = true;
            for (int y = top; y < top + scale && uniform; ++y) {
                for (int x = left; x < left + scale && uniform; ++x) uniform = picture.pixel(x, y) == corner;
            }
            if (!uniform) ++detailedBlocks;
        }
    }
    EXPECT_GT(detailedBlocks, 0);
}

TEST_F(HiDpiTest, EveryControlLiesInsideItsParent) {
    for (QWidget* control : Controls()) {
        const QWidget* parent = control->parentWidget();
        EXPECT_TRUE(parent->rect().contains(control->geometry()))
            << control->objectName().toStdString() << " in " << parent->objectName().toStdString();
    }
}

TEST_F(HiDpiTest, EveryCaptionFitsItsControl) {
    for (QWidget* control : Controls()) {
        const std::string name = control->objectName().toStdString();
        const QFontMetrics metrics(control->font());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // The part of the button the style draws the caption in.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
            const QRect text = button->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
            EXPECT_LE(metrics.horizontalAdvance(button->text()), text.width()) << name;
            EXPECT_LE(metrics.height(), text.height()) << name;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width()) << name;
            EXPECT_LE(metrics.height(), label->contentsRect().height()) << name;
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            EXPECT_LE(metrics.horizontalAdvance(group->title()), group->width()) << name;
        }
    }
    // The column captions fit their columns.
    const QHeaderView* header = List()->header();
    const QFontMetrics headerMetrics(header->font());
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = List()->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(headerMetrics.horizontalAdvance(caption), header->sectionSize(column)) << column;
    }
}

}  // namespace
}  // namespace tomewise::ui::testing
