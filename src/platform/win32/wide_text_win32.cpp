// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The conversions between UTF-16 and UTF-8 through the Win32 calls, failing on bad input.
#include <windows.h>

#include <climits>

#include "platform/win32/wide_text.h"

namespace tomewise::platform::win32 {

// Converts text between UTF-16 and UTF-8, strictly: malformed input gives nullopt, never a
// replaced character. Each direction calls Windows twice, first without a buffer to learn the
// size, then to fill a string of exactly that size. Empty text is answered beforehand, because the
// Windows calls fail on a length of 0.
std::optional<std::string> Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) {
        return std::string();
    }
    // One UTF-16 unit gives at most 3 bytes of UTF-8 (a pair gives 4 for two units), so up to
    // 715827882 units the size still fits an int.
    if (wide.size() > INT_MAX / 3) {
        return std::nullopt;
    }
    const int wideSize = static_cast<int>(wide.size());
    // WC_ERR_INVALID_CHARS: a lone surrogate fails the call instead of
    // becoming U+FFFD.
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideSize, nullptr, 0,
                                           nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideSize, utf8.data(), size,
                              nullptr, nullptr) != size) {
        return std::nullopt;
    }
    return utf8;
}

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) {
        return std::wstring();
    }
    if (utf8.size() > INT_MAX) {
        return std::nullopt;
    }
    const int utf8Size = static_cast<int>(utf8.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Size, nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Size, wide.data(), size) !=
        size) {
        return std::nullopt;
    }
    return wide;
}

}  // namespace tomewise::platform::win32
