// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A line described once, as a template: `LineSize`, `LineBound` and `LineWriter` of that description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/cp1251.h"
#include "store/numbers.h"

namespace tomewise {

// A line is described once, as a function template that hands its pieces in
// order to a `Line`; each of the three below makes something else of the
// same description, so that a line's size, the room it needs and its bytes
// never disagree:
//   Bytes(text)  the bytes as they are,
//   Folded(text) the upper-case form of Windows-1251 bytes (as many bytes),
//   Byte(c)      one byte,
//   Number(n)    the shortest decimal form of a 32-bit number.

// Counts the exact size of the line.
struct LineSize {
    std::size_t size = 0;
    void Bytes(std::string_view text) { size += text.size(); }
    void Folded(std::string_view text) { size += text.size(); }
    void Byte(char) { ++size; }
    void Number(std::int32_t value) { size += DecimalDigits(value).size(); }
};

// Counts the most room the line can take without forming its numbers.
struct LineBound {
    std::size_t size = 0;
    void Bytes(std::string_view text) { size += text.size(); }
    void Folded(std::string_view text) { size += text.size(); }
    void Byte(char) { ++size; }
    void Number(std::int32_t) { size += kLongestNumber; }
};

// Writes the line at `at`, which has room for its LineBound.
struct LineWriter {
    char* at;
    void Bytes(std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    void Folded(std::string_view text) { at = PutUpperCp1251(at, text); }
    void Byte(char c) { *at++ = c; }
    void Number(std::int32_t value) { at = PutNumber(at, value); }
};

}  // namespace tomewise
