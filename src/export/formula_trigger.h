// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Whether a spreadsheet would take a cell that starts with a text for a formula.
#pragma once

#include <string_view>

namespace tomewise {

// True when a spreadsheet would take a cell that starts with `text` for a
// formula: "=", "+", "-", "@", a tab, CR or LF, and in UTF-8 text also the
// full-width forms U+FF1D, U+FF0B, U+FF0D and U+FF20 (Windows-1251 has none).
// The export puts "'" before such a text and the import takes it off again.
inline bool StartsWithFormulaTrigger(std::string_view text, bool utf8) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        case '\n':
            return true;
        default:
            break;
    }
    if (!utf8) {
        return false;
    }
    for (std::string_view wide : {"\xEF\xBC\x9D", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xEF\xBC\xA0"}) {
        if (text.starts_with(wide)) {
            return true;
        }
    }
    return false;
}

}  // namespace tomewise
