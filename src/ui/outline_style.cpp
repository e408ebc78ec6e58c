// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Fusion's frames, radio circles and focus frame drawn in the palette's text colour under high contrast.
#include "ui/outline_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/colour_contrast.h"

namespace tomewise::ui {

namespace {

// Black on white and white on black are 21:1. An ordinary light theme's
// black on light grey is below 20: Fusion's 18:1, Windows' 240 grey 18.4:1,
// Wine's 245 grey 19.3:1, none of which asks for outlines.
constexpr double kHighContrastText = 20.0;
// What an outline needs against its surroundings.
constexpr double kOutlineContrast = 3.0;

QPalette::ColorGroup GroupOf(const QStyleOption& option) {
    if (!option.state.testFlag(QStyle::State_Enabled)) return QPalette::Disabled;
    return option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

// The first of the palette's text colours that stands out from around.
QColor OutlineColour(const QPalette& palette, QPalette::ColorGroup group, const QColor& around) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (QPalette::ColorGroup from : {group, QPalette::Active}) {
            const QColor colour = palette.color(from, role);
            if (ContrastRatio(colour, around) >= kOutlineContrast) return colour;
        }
    }
    return ContrastRatio(Qt::white, around) >= ContrastRatio(Qt::black, around) ? QColor(Qt::white)
                                                                                : QColor(Qt::black);
}

void Outline(QPainter& painter, const QRect& rect, const QColor& colour, bool round) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, round);
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (round) {
        painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

}  // namespace

bool AsksForHighContrast(const QPalette& palette) {
    return ContrastRatio(palette.color(QPalette::Active, QPalette::WindowText),
                         palette.color(QPalette::Active, QPalette::Window)) >= kHighContrastText;
}

OutlineStyle::OutlineStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void OutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (option == nullptr || painter == nullptr || !AsksForHighContrast(QGuiApplication::palette())) return;
    const QPalette& palette = option->palette;
    // A menu draws its panel with no state at all, and is never disabled.
    const QPalette::ColorGroup group =
        element == PE_PanelMenu || element == PE_FrameMenu ? QPalette::Active : GroupOf(*option);
    const QColor window = palette.color(group, QPalette::Window);
    switch (element) {
        case PE_Frame:
        case PE_FrameMenu:
        case PE_PanelMenu:
        case PE_FrameLineEdit:
        case PE_PanelButtonCommand:
        case PE_FrameGroupBox:
            Outline(*painter, option->rect, OutlineColour(palette, group, window), false);
            break;
        case PE_IndicatorRadioButton:
            Outline(*painter, option->rect, OutlineColour(palette, group, window), true);
            break;
        case PE_FrameFocusRect: {
            const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
            const QColor around =
                focus != nullptr && focus->backgroundColor.isValid() ? focus->backgroundColor : window;
            Outline(*painter, option->rect, OutlineColour(palette, group, around), false);
            break;
        }
        default:
            break;
    }
}

void OutlineStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control != CC_ComboBox && control != CC_ScrollBar) || option == nullptr || painter == nullptr ||
        !AsksForHighContrast(QGuiApplication::palette())) {
        return;
    }
    const QPalette::ColorGroup group = GroupOf(*option);
    const QColor colour =
        OutlineColour(option->palette, group, option->palette.color(group, QPalette::Window));
    if (control == CC_ComboBox) {
        Outline(*painter, option->rect, colour, false);
        return;
    }
    // The scroll bar's handle, which says how far into the text the view is.
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (handle.isValid()) Outline(*painter, handle, colour, false);
}

void OutlineStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_MenuItem || option == nullptr || painter == nullptr ||
        !AsksForHighContrast(QGuiApplication::palette())) {
        return;
    }
    // A menu's separator, as a line across the item.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr || item->menuItemType != QStyleOptionMenuItem::Separator) return;
    const QPalette::ColorGroup group = QPalette::Active;
    painter->save();
    QPen pen(OutlineColour(option->palette, group, option->palette.color(group, QPalette::Window)), 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    const int y = option->rect.center().y();
    painter->drawLine(option->rect.left() + 4, y, option->rect.right() - 4, y);
    painter->restore();
}

}  // namespace tomewise::ui
