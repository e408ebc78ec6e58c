// Nothing of the window is cut off: every control lies inside its parent and
// every caption fits its control. CTest runs these once more with
// QT_SCALE_FACTOR=2, where the window is drawn at twice its size.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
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

TEST_F(HiDpiTest, RunsAtTheScaleItWasGiven) {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale.toDouble());
    EXPECT_EQ(window->size(), QSize(714, 351));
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
