// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Windows-1251 to and from UTF-16 for the window, and the upper-case form of its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewise {

// Windows-1251 <-> Unicode (UTF-16) for the window. Every byte value has a
// character: the unassigned 0x98 maps to U+0098 and back, so any byte string
// survives a decode followed by an encode.
char16_t Cp1251ToUnicode(unsigned char byte);
std::u16string DecodeCp1251(std::string_view bytes);

// Windows-1251 bytes as UTF-8, for the tools' output and the files they
// write: every byte has its character (0x98 becomes U+0098).
void AppendCp1251AsUtf8(std::string& out, std::string_view cp1251);
std::string Cp1251ToUtf8(std::string_view cp1251);

// Empty when the text holds a character that Windows-1251 cannot store.
std::optional<std::string> EncodeCp1251(std::u16string_view text);

// Upper-case form of one Windows-1251 byte, as Windows folds that code page:
// Latin a-z, Russian а-я, ё and the other Cyrillic small letters of the code
// page to their capitals; every other byte is returned unchanged.
unsigned char UpperCp1251(unsigned char byte);
void UpperCp1251InPlace(std::string& text);
// Appends the upper-case form of `text` to `out`.
void AppendUpperCp1251(std::string& out, std::string_view text);
// Writes the upper-case form of `text` at `at`, which has room for it, and
// returns where it ends.
char* PutUpperCp1251(char* at, std::string_view text);

}  // namespace tomewise
