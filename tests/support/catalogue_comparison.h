// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

// Two catalogues compared member by member, names included: for the tests
// and the fuzz targets alike, so it needs no test framework.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/catalogue.h"

namespace tomewise::testing {

// The first member in which two books differ, or "" when they are the same.
inline std::string BookDifference(const cBook& expected, const cBook& actual) {
    auto number = [](const char* member, std::int32_t want, std::int32_t got) {
        return std::string(member) + " " + std::to_string(got) + ", expected " + std::to_string(want);
    };
    if (expected.ID != actual.ID) return number("ID", expected.ID, actual.ID);
    if (expected.AVTOR != actual.AVTOR) return "AVTOR differs";
    if (expected.NAME != actual.NAME) return "NAME differs";
    if (expected.GOD != actual.GOD) return number("GOD", expected.GOD, actual.GOD);
    if (expected.JANR.ID != actual.JANR.ID) return number("JANR.ID", expected.JANR.ID, actual.JANR.ID);
    if (expected.JANR.NAME != actual.JANR.NAME) return "JANR.NAME differs";
    if (expected.POLKA.ID != actual.POLKA.ID) return number("POLKA.ID", expected.POLKA.ID, actual.POLKA.ID);
    if (expected.POLKA.NAME != actual.POLKA.NAME) return "POLKA.NAME differs";
    return "";
}

inline bool SameBook(const cBook& expected, const cBook& actual) {
    return BookDifference(expected, actual).empty();
}

// The first difference in the books (their count, then slots 1 .. bookCount),
// or "" when both catalogues hold the same books.
inline std::string BooksDifference(const Catalogue& expected, const Catalogue& actual) {
    if (expected.bookCount != actual.bookCount) {
        return "bookCount " + std::to_string(actual.bookCount) + ", expected " +
               std::to_string(expected.bookCount);
    }
    const auto end = static_cast<std::size_t>(expected.bookCount) + 1;
    if (expected.books.size() < end || actual.books.size() < end) return "too few book slots";
    for (std::size_t slot = 1; slot < end; ++slot) {
        const std::string difference = BookDifference(expected.books[slot], actual.books[slot]);
        if (!difference.empty()) return "book in slot " + std::to_string(slot) + ": " + difference;
    }
    return "";
}

inline bool SameBooks(const Catalogue& expected, const Catalogue& actual) {
    return BooksDifference(expected, actual).empty();
}

template <typename Entry>
bool SameTable(const std::vector<Entry>& expected, const std::vector<Entry>& actual) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].ID != actual[i].ID || expected[i].NAME != actual[i].NAME) return false;
    }
    return true;
}

// The first difference in the genre and shelf tables, or "" when both are the same.
inline std::string TablesDifference(const Catalogue& expected, const Catalogue& actual) {
    if (expected.janrMax != actual.janrMax || !SameTable(expected.janrs, actual.janrs)) {
        return "genre tables differ";
    }
    if (expected.polkaMax != actual.polkaMax || !SameTable(expected.polkas, actual.polkas)) {
        return "shelf tables differ";
    }
    return "";
}

}  // namespace tomewise::testing
