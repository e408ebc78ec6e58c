// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// UTF-16 as Windows keeps text to UTF-8 and back, refusing what has no form in the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewise::platform::win32 {

// UTF-16 as Windows keeps text, to UTF-8 as the program keeps it; nothing
// when `wide` holds a surrogate without its pair (never replaced by "?" or
// U+FFFD).
std::optional<std::string> Utf8FromWide(std::wstring_view wide);

// UTF-8 to UTF-16; nothing when `utf8` is not well-formed UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

}  // namespace tomewise::platform::win32
