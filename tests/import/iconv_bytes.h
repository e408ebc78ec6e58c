// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <string_view>
#else
#include <iconv.h>
#endif

#include <string>

namespace tomewise::testing {

#ifdef _WIN32

// Windows has no iconv: its own conversions serve as the independent code
// (MultiByteToWideChar and WideCharToMultiByte, with the code pages of the
// names the tests use; UTF-16 and UTF-32 written out from the characters).
inline std::string Iconv(const std::string& utf8, const char* to) {
    const int wideSize = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                               static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide.data(), wideSize);
    const std::string_view name = to;
    std::string out;
    if (name == "UTF-8") return utf8;
    if (name == "UTF-16LE" || name == "UTF-16BE") {
        for (const wchar_t unit : wide) {
            const auto code = static_cast<unsigned>(unit);
            const char low = static_cast<char>(code & 0xFF), high = static_cast<char>(code >> 8);
            out += name == "UTF-16LE" ? std::string{low, high} : std::string{high, low};
        }
        return out;
    }
    if (name == "UTF-32LE") {
        for (std::size_t i = 0; i < wide.size(); ++i) {
            std::uint32_t code = static_cast<std::uint16_t>(wide[i]);
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size()) {
                code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint16_t>(wide[++i]) - 0xDC00);
            }
            for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((code >> shift) & 0xFF);
        }
        return out;
    }
    const UINT page = name == "CP1251"   ? 1251
                      : name == "KOI8-R" ? 20866
                      : name == "CP866"  ? 866
                      : name == "LATIN1" ? 28591
                                         : 0;
    EXPECT_NE(page, 0U) << to;
    BOOL lossy = FALSE;
    const int size = ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    out.resize(static_cast<std::size_t>(size));
    ::WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(),
                          size, nullptr, &lossy);
    EXPECT_FALSE(lossy) << to;
    return out;
}

#else

// `utf8` in the encoding `to`, as the C library's iconv converts it: the
// files of other encodings are made with code that shares nothing with the
// import's.
inline std::string Iconv(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
    std::string out(utf8.size() * 4 + 8, '\0');
    std::string in = utf8;
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &inAt, &inLeft, &at, &outLeft), static_cast<std::size_t>(-1)) << to;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

#endif

}  // namespace tomewise::testing
