// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The contrast ratio of two colours as WCAG 2 measures it, and the lowest text needs.
#pragma once

#include <QColor>

namespace tomewise::ui {

// The contrast ratio of two colours as WCAG 2 measures it: from 1 (the same
// luminance) to 21 (black on white).
[[nodiscard]] double ContrastRatio(const QColor& first, const QColor& second);

// The lowest contrast that text needs against its background.
inline constexpr double kTextContrast = 4.5;

}  // namespace tomewise::ui
