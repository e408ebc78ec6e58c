// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// UTF-8 as Windows-1251 or why it has none, and one character's UTF-8 (the other way is cp1251.h's).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/cp1251.h"  // Cp1251ToUtf8, the other way, used beside these
#include "store/utf8_validator.h"

namespace tomewise {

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
