// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The six columns a book is shown and exchanged in, in their order, for the list, export and import.
#pragma once

#include <array>
#include <cstddef>

namespace tomewise {

// The six columns a book is shown and exchanged in, in their order: the
// window's list, the CSV export and the CSV import all go by this one list.
// A new column is added here first, before Count; every switch over the
// columns then fails to build (the build makes -Wswitch an error) wherever
// the column still has to be handled, and the count and the list follow.
enum class BookColumn : int {
    Id,      // cBook::ID
    Author,  // cBook::AVTOR
    Title,   // cBook::NAME
    Year,    // cBook::GOD
    Genre,   // cBook::JANR, shown by its name
    Shelf,   // cBook::POLKA, shown by its name
    Count,   // not a column: how many there are
};

constexpr std::size_t IndexOf(BookColumn column) { return static_cast<std::size_t>(column); }

inline constexpr std::size_t kBookColumnCount = IndexOf(BookColumn::Count);

namespace book_columns_detail {
constexpr std::array<BookColumn, kBookColumnCount> InOrder() {
    std::array<BookColumn, kBookColumnCount> columns{};
    for (std::size_t i = 0; i < kBookColumnCount; ++i) {
        columns[i] = static_cast<BookColumn>(i);
    }
    return columns;
}
}  // namespace book_columns_detail

// Every column, in order.
inline constexpr std::array<BookColumn, kBookColumnCount> kBookColumns = book_columns_detail::InOrder();

}  // namespace tomewise
