// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A walk over the books in slot order that fetches the texts of a book a few
// slots ahead while the current one is worked on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/builtins.h"
#include "store/catalogue.h"

namespace tomewise {

// Calls `visit(slot, book)` for books[1 .. last] in order until it returns
// false; false then, true when every book was visited. After a sort the
// books' texts lie scattered over the memory they were loaded into: those
// of a book some slots ahead are fetched meanwhile.
template <typename Visit>
bool WalkBooksFetchingAhead(const Catalogue& catalogue, std::int32_t last, Visit&& visit) {
    constexpr std::int32_t kAhead = 8;
    for (std::int32_t i = 1; i <= last; ++i) {
        if (i + kAhead <= last) {
            const cBook& later = catalogue.books[static_cast<std::size_t>(i) + kAhead];
            Prefetch(later.AVTOR.data());
            Prefetch(later.NAME.data());
        }
        if (!visit(i, catalogue.books[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

}  // namespace tomewise
