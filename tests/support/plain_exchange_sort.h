// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

// The diminishing-gap exchange sort written out the plain way, exchange by
// exchange, for the tests and the fuzzers to hold SortBase against.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ops/ordering.h"
#include "store/catalogue.h"

namespace tomewise::testing {

// Sorts items[1 .. n]: for each gap n/2, n/4, ... 1, passes exchange each
// pair (i, i + gap) for which greater(items[i], items[i + gap]), until a pass
// exchanges nothing. Returns where the item of each slot 0 .. n went:
// moved[from] = to.
template <typename Item, typename Greater>
std::vector<std::int32_t> PlainExchangeSort(std::vector<Item>& items, std::int32_t n, Greater greater) {
    std::vector<std::int32_t> at(static_cast<std::size_t>(n) + 1);  // at[slot] = the slot it came from
    for (std::int32_t i = 0; i <= n; ++i) at[static_cast<std::size_t>(i)] = i;
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (std::int32_t i = 1; i <= n - gap; ++i) {
                const auto a = static_cast<std::size_t>(i);
                const auto b = static_cast<std::size_t>(i + gap);
                if (greater(items[a], items[b])) {
                    std::swap(items[a], items[b]);
                    std::swap(at[a], at[b]);
                    swapped = true;
                }
            }
        }
    }
    std::vector<std::int32_t> moved(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 0; i <= n; ++i)
        moved[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])] = i;
    return moved;
}

// The comparison of SortBase's keys written without the code's own helpers:
// texts byte by byte as unsigned values, a prefix before its longer text.
inline bool PlainKeyGreater(const cBook& a, const cBook& b, int key) {
    auto textGreater = [](const std::string& x, const std::string& y) {
        const std::size_t common = x.size() < y.size() ? x.size() : y.size();
        const int order = common == 0 ? 0 : std::memcmp(x.data(), y.data(), common);
        return order > 0 || (order == 0 && x.size() > y.size());
    };
    switch (key) {
        case kSortById:
            return a.ID > b.ID;
        case kSortByAuthor:
            return textGreater(a.AVTOR, b.AVTOR);
        case kSortByTitle:
            return textGreater(a.NAME, b.NAME);
        case kSortByYear:
            return a.GOD > b.GOD;
        default:
            return false;
    }
}

// books[1 .. n] sorted on the key as SortBase must sort them.
inline std::vector<std::int32_t> PlainSortBooks(std::vector<cBook>& books, std::int32_t n, int key) {
    return PlainExchangeSort(books, n,
                             [key](const cBook& a, const cBook& b) { return PlainKeyGreater(a, b, key); });
}

}  // namespace tomewise::testing
