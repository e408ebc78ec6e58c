// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Windows-1251 as UTF-8, UTF-8 as Windows-1251 or why it has none, and one character's UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/utf8_validator.h"

namespace tomewise {

// Windows-1251 bytes as UTF-8 text. Every byte has a character, so nothing
// is lost.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1251 bytes, or why it has none.
struct Cp1251Text {
    enum class Status { Ok, InvalidUtf8, NotInCp1251 };
    Status status = Status::Ok;
    std::string bytes;      // the converted text when Ok
    std::string character;  // the first character that has no byte (UTF-8), when NotInCp1251
};
Cp1251Text Utf8ToCp1251(std::string_view utf8);

// Appends the UTF-8 form of the character `c` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace tomewise
