// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window's style, with outlines a high-contrast palette can see, and when a palette asks for it.
#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace tomewise::ui {

// Whether a palette asks for high contrast: its text stands out from its
// window by more than an ordinary light or dark theme's does (black or
// white text on the other, yellow on black).
[[nodiscard]] bool AsksForHighContrast(const QPalette& palette);

// The window's one style, Fusion, with outlines that a high-contrast palette
// can see. Fusion draws the frames of editors, drop-down lists, buttons and
// groups, of the list and of the report boxes' text, the menus' frames and
// separators, the scroll bars' handles, the radio buttons' circles and the
// focus frame in shades of the window's colour, which vanish on a black
// window and fade on a white one.
// Under a high-contrast palette (the application's: a control's own palette
// may be tuned, as the status line's face is) each is outlined again in the
// first of the palette's own text colours that stands out 3:1 from what lies
// around it. Under any other palette nothing changes.
class OutlineStyle : public QProxyStyle {
    Q_OBJECT
  public:
    OutlineStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tomewise::ui
