// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window under a black and a white high-contrast palette, as pictures
// of it show it: every frame and outline stands out 3:1 from what lies
// around it, unfocused editors, drop-down lists, radio circles and the
// status line's focus frame included; so do the list's menu and the report
// boxes.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>

#include "ui/colour_contrast.h"
#include "ui/outline_style.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

QPalette HighContrast(const QColor& back, const QColor& fore, const QColor& highlight) {
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
            palette.setColor(group, role, back);
        }
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(group, role, fore);
        }
        for (const QPalette::ColorRole role :
             {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
            palette.setColor(group, role, back);
        }
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, back);
    }
    return palette;
}

// Only a palette of black and white asks for outlines; the light greys of
// ordinary themes (Fusion's, Windows', Wine's) keep the window as drawn.
TEST(HighContrastPaletteTest, OnlyBlackAndWhiteAskForOutlines) {
    const struct {
        QColor back, fore;
        bool asks;
    } cases[] = {
        {Qt::black, Qt::white, true},
        {Qt::white, Qt::black, true},
        {QColor(0xEF, 0xEF, 0xEF), Qt::black, false},
        {QColor(0xF0, 0xF0, 0xF0), Qt::black, false},
        {QColor(0xF5, 0xF5, 0xF5), Qt::black, false},
        {Qt::white, QColor(0x40, 0x40, 0x40), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsksForHighContrast(HighContrast(c.back, c.fore, Qt::blue)), c.asks)
            << c.back.name().toStdString() << " / " << c.fore.name().toStdString();
    }
}

class HighContrastTest : public WindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        previous_ = QApplication::palette();
        QApplication::setPalette(GetParam() ? HighContrast(Qt::black, Qt::white, QColor(0x1A, 0xEB, 0xFF))
                                            : HighContrast(Qt::white, Qt::black, QColor(0x00, 0x00, 0x80)));
        WriteStandardCatalogue();
        Open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { QApplication::setPalette(previous_); }

    // The contrast of the control's top edge, at its middle, with the
    // pixel just above it.
    double TopEdgeContrast(const QImage& picture, const QWidget& control) const {
        const QPoint top = control.mapTo(window.get(), QPoint(control.width() / 2, 0));
        const QColor around = picture.pixelColor(top.x(), top.y() - 1);
        return std::max(ContrastRatio(picture.pixelColor(top), around),
                        ContrastRatio(picture.pixelColor(top.x(), top.y() + 1), around));
    }

    QPalette previous_;
};

TEST_P(HighContrastTest, EveryFrameAndOutlineStandsOutFromItsSurroundings) {
    ASSERT_TRUE(AsksForHighContrast(QApplication::palette()));
    ClickRow(0);
    Get<QWidget>("lstB")->setFocus(Qt::TabFocusReason);
    const QImage picture = window->grab().toImage();
    // Enabled and disabled, read-only and editable, none of them focused.
    for (const char* name : {"edtAVTOR", "edtNAME", "edtSearch", "cmbGOD", "cmbJANR", "cmbPOLKA", "btnGo",
                             "btnEdit", "btnSort"}) {
        EXPECT_GE(TopEdgeContrast(picture, *Get<QWidget>(name)), 3.0) << name;
    }
    // The radio buttons' circles, against the corner of their square.
    for (const char* name : {"rbtnAVTOR", "rbtnNAME", "rbtnGOD"}) {
        auto* radio = Get<QRadioButton>(name);
        QStyleOptionButton option;
        option.initFrom(radio);
        const QRect indicator =
            radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        const QPoint corner = radio->mapTo(window.get(), indicator.topLeft());
        const QPoint top = radio->mapTo(window.get(), QPoint(indicator.center().x(), indicator.top()));
        double best = 0;
        for (int dy = 0; dy < 3; ++dy) {
            best = std::max(
                best, ContrastRatio(picture.pixelColor(top.x(), top.y() + dy), picture.pixelColor(corner)));
        }
        EXPECT_GE(best, 3.0) << name;
    }

    // The status line's focus frame, against the line's own face.
    auto* status = Get<QLabel>("lblInfo");
    status->setFocus(Qt::TabFocusReason);
    const QImage focused = status->grab().toImage();
    const QColor face = status->palette().color(QPalette::Window);
    EXPECT_GE(ContrastRatio(focused.pixelColor(4, 1), face), 3.0);
}

// The list's menu and the report boxes are windows of their own, drawn by
// the same style: the menu's frame and separator, the report's frame and
// the box's buttons stand out too.
TEST_P(HighContrastTest, TheListsMenuAndTheReportBoxesAreOutlinedToo) {
    const QColor back = QApplication::palette().color(QPalette::Active, QPalette::Window);
    auto* menu = Get<QMenu>("mnuList");
    Get<QWidget>("lstB")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Get<QWidget>("lstB"), Qt::Key_Menu);
    ASSERT_TRUE(menu->isVisible());
    const QImage drawn = menu->grab().toImage();
    EXPECT_GE(ContrastRatio(drawn.pixelColor(drawn.width() / 2, 0), back), 3.0) << "the menu's frame";
    const QList<QAction*> actions = menu->actions();
    const auto separator = std::find_if(actions.begin(), actions.end(),
                                        [](const QAction* action) { return action->isSeparator(); });
    ASSERT_NE(separator, actions.end());
    const QRect line = menu->actionGeometry(*separator);
    double best = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        best = std::max(best, ContrastRatio(drawn.pixelColor(line.center().x(), y), back));
    }
    EXPECT_GE(best, 3.0) << "the menu's separator";
    menu->hide();

    window->findChild<QAction*>(QStringLiteral("actStatistics"))->trigger();
    auto* box = window->findChild<QDialog*>(QStringLiteral("dlgStatistics"));
    ASSERT_NE(box, nullptr);
    const QImage picture = box->grab().toImage();
    for (const char* name : {"memReport", "btnSave", "btnPrint", "btnClose"}) {
        auto* control = box->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        const QPoint top = control->mapTo(box, QPoint(control->width() / 2, 0));
        const QColor around = picture.pixelColor(top.x(), top.y() - 1);
        EXPECT_GE(std::max(ContrastRatio(picture.pixelColor(top), around),
                           ContrastRatio(picture.pixelColor(top.x(), top.y() + 1), around)),
                  3.0)
            << name;
    }
    box->reject();
}

INSTANTIATE_TEST_SUITE_P(Palettes, HighContrastTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WhiteOnBlack" : "BlackOnWhite");
                         });

}  // namespace
}  // namespace tomewise::ui::testing
