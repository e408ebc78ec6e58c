// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Numbers read as the data files hold them, saturating past 32 bits, and written in decimal.
#include "store/numbers.h"

#include <limits>

namespace tomewise {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first digit of a number at the start of `text` (after white
// space and a sign), or text.size() when there is none.
std::size_t SkipToDigits(std::string_view text, bool& negative) {
    std::size_t pos = 0;
    while (pos < text.size() && IsWhiteSpace(text[pos])) {
        ++pos;
    }
    negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return pos;
}

}  // namespace

std::int32_t ParseNumber(std::string_view text) {
    bool negative = false;
    std::size_t pos = SkipToDigits(text, negative);
    // Accumulated as a negative value so that the lowest int32 fits.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (value > kLowest) {
            value = value * 10 - (text[pos] - '0');
        }
        if (value < kLowest) {
            value = kLowest;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(value);
    }
    return value < -std::int64_t{std::numeric_limits<std::int32_t>::max()}
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(-value);
}

bool StartsWithNumber(std::string_view text) {
    bool negative = false;
    std::size_t pos = SkipToDigits(text, negative);
    return pos < text.size() && IsDigit(text[pos]);
}

bool IsWholeNumber(std::string_view text) {
    bool negative = false;
    std::size_t pos = SkipToDigits(text, negative);
    const std::size_t digits = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos > digits && pos == text.size();
}

std::string FormatNumber(std::int32_t value) { return std::string(DecimalDigits(value).view()); }

}  // namespace tomewise
