// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

// The upper-case form of a whole text made byte by byte from the per-byte
// table, for the tests and the fuzzers to hold the whole-text fold against.

#include <string>
#include <string_view>

#include "store/cp1251.h"

namespace tomewise::testing {

inline std::string FoldByTable(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (char c : text) folded.push_back(static_cast<char>(UpperCp1251(static_cast<unsigned char>(c))));
    return folded;
}

}  // namespace tomewise::testing
