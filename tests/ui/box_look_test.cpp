// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Every box of the program in the window's face, with its kind's icon, its
// text whole; and the style's picture where the system gives no icon.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "texts/window_text.h"
#include "ui/error_box.h"
#include "ui/first_start_box.h"
#include "ui/question_box.h"
#include "ui/window_font.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Qt names the label inside QMessageBox this way; with no such label findChild gives null, which
// ShowsAPicture takes as no picture.
QLabel* IconLabel(QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
}

// A pixmap that is not null may still be fully transparent, so the picture counts only when at
// least one pixel has alpha above zero. A hidden label counts as no picture, so the box must be up
// before this is asked.
bool ShowsAPicture(QLabel* label) {
    if (label == nullptr || !label->isVisible() || label->pixmap().isNull()) return false;
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) return true;
        }
    }
    return false;
}

// What a box looked like once it was up.
struct Look {
    // Set at the first visible box, so that later ticks of the timer don't overwrite the record.
    bool seen = false;
    QString family;
    int pixels = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool picture = false;
    bool textWhole = false;
};

// The look is read as soon as show returns, so show has to run an event loop of its own until the
// box is closed.
struct ShownBox {
    const char* name;
    std::function<void()> show;
    QMessageBox::Icon icon;
};

void PrintTo(const ShownBox& box, std::ostream* out) { *out << box.name; }

class BoxLookTest : public ::testing::TestWithParam<ShownBox> {};

TEST_P(BoxLookTest, TakesTheWindowsFaceAndItsKindsIcon) {
    // The earlier handler is put back before the first ASSERT below, because a failed ASSERT
    // leaves the function and would skip it.
    const ErrorBox previous = SetErrorBox({});  // the real box
    Look look;
    QTimer watcher;
    watcher.setInterval(10);
    // Runs inside the box's own event loop. The timer is declared after look and so destroyed
    // before it, which keeps the captured reference valid.
    QObject::connect(&watcher, &QTimer::timeout, [&look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || look.seen) return;
        look.seen = true;
        auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        look.family = text != nullptr ? text->font().family() : QString();
        look.pixels = text != nullptr ? text->font().pixelSize() : 0;
        // The label must be as wide as its minimum hint and as tall as its wrapped text needs at
        // that width: 30 pixels of height for text that needs 40 gives false.
        look.textWhole = text != nullptr && text->width() >= text->minimumSizeHint().width() &&
                         text->height() >= text->heightForWidth(text->width());
        look.icon = box->icon();
        look.picture = ShowsAPicture(IconLabel(*box));
        // Closes the box so that show returns. It comes last because a closed box is no longer
        // visible and its picture could not be checked.
        box->buttons().constFirst()->click();
    });
    watcher.start();
    GetParam().show();
    SetErrorBox(previous);

    ASSERT_TRUE(look.seen);
    const QFont expected = WindowFont(kWindowTextPixels);
    EXPECT_EQ(look.family, expected.family());
    EXPECT_EQ(look.pixels, kWindowTextPixels);
    EXPECT_EQ(look.icon, GetParam().icon);
    EXPECT_EQ(look.picture, GetParam().icon != QMessageBox::NoIcon);
    EXPECT_TRUE(look.textWhole);
}

// The lambdas put off making the texts and boxes until the test runs; the values themselves are
// built when the tests are registered.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxLookTest,
    ::testing::Values(
        ShownBox{"ErrorBox",
                 [] { ShowErrorBox(U("Не удалось сохранить базу: bBook.tmw: нет места на диске.")); },
                 QMessageBox::Critical},
        ShownBox{"QuestionBox", [] { (void)AskYesNo(nullptr, U(kAskDelete), true); }, QMessageBox::NoIcon},
        ShownBox{"FirstStartBox",
                 [] {
                     ShowFirstStartBox(nullptr, U("Новый каталог создан в папке C:\\Users\\Мария\\Documents\\"
                                                  "Tomewise; резервную копию делайте, копируя эту папку."));
                 },
                 QMessageBox::Information}),
    [](const ::testing::TestParamInfo<ShownBox>& info) { return std::string(info.param.name); });

// A style whose message-box icons are what some systems give: none, or one
// with nothing drawn in it.
class SystemWithoutIcons : public QProxyStyle {
  public:
    explicit SystemWithoutIcons(bool transparent)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), transparent_(transparent) {}

    // The bounds take in the four message-box icons, which are neighbours in Qt's enum. Only
    // standardIcon is overridden, so standardPixmap still comes from the Fusion style.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (standardIcon < SP_MessageBoxInformation || standardIcon > SP_MessageBoxQuestion) {
            return QProxyStyle::standardIcon(standardIcon, option, widget);
        }
        if (!transparent_) return {};
        // This icon is not null, yet each of its pixels is transparent, so a check for a null icon
        // alone would not notice it.
        QPixmap empty(32, 32);
        empty.fill(Qt::transparent);
        return QIcon(empty);
    }

  private:
    bool transparent_;
};

TEST(BoxIconTest, WhereTheSystemGivesNoIconTheStylesPictureIsShownAndTheBoxKeepsItsKind) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "an empty icon" : "no icon");
        // Declared before the box, so it outlives the box even when the ASSERT leaves early;
        // setStyle does not take ownership.
        SystemWithoutIcons style(transparent);
        QMessageBox box;
        box.setStyle(&style);
        box.setText(U("Не удалось сохранить базу."));
        box.setIcon(QMessageBox::Critical);
        box.show();
        ASSERT_FALSE(ShowsAPicture(IconLabel(box))) << "the system's icon shows after all";
        SetUpMessageBox(box);
        EXPECT_TRUE(ShowsAPicture(IconLabel(box)));
        // QMessageBox::setIconPixmap sets icon() back to NoIcon, so a picture put in by that call
        // alone would fail here.
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        box.setStyle(nullptr);
    }
}

}  // namespace
}  // namespace tomewise::ui::testing
