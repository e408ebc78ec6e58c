// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The contrast ratio of two colours from their relative luminance.
#include "ui/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace tomewise::ui {

namespace {

// Undoes the sRGB curve of each channel, weighs the channels into a luminance and divides the
// lighter by the darker, so argument order does not matter.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Adding 0.05 keeps the divisor above zero for black: 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace tomewise::ui
