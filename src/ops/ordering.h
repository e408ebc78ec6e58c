// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The sort keys, `NeedSwap`, and `SortBase` with the book it follows.
#pragma once

#include <cstdint>

#include "store/catalogue.h"

namespace tomewise {

// Sort keys of SortBase.
inline constexpr int kSortById = 1;
inline constexpr int kSortByAuthor = 2;
inline constexpr int kSortByTitle = 3;
inline constexpr int kSortByYear = 4;

// True when the book in slot a must come after the one in slot b: its key is
// strictly greater. Texts compare byte by byte as unsigned values. Any other
// key never asks for a swap.
bool NeedSwap(const Catalogue& catalogue, int key, std::int32_t a, std::int32_t b);

// Puts books[1 .. bookCount] in ascending order of the key with the
// diminishing-gap exchange sort (gaps n/2, n/4, ... 1, passes repeated until
// one makes no exchange). Books with equal keys end where those exchanges put
// them. Other catalogue members are not touched.
void SortBase(Catalogue& catalogue, int key);

// SortBase that also follows one book: returns the slot where the book that
// was in `slot` ends up (`slot` itself when it is not a book slot).
std::int32_t SortBaseFollowing(Catalogue& catalogue, int key, std::int32_t slot);

}  // namespace tomewise
