// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace tomewise::testing {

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

}  // namespace tomewise::testing
