// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <array>
#include <cstddef>

namespace tomewise {

// The six columns a book is shown and exchanged in, in their order: the
// window's list, the CSV export and the CSV import all go by this one list.
// A new column is added here first; the switch statements over it then fail
// to compile (-Wswitch) wherever the column still has to be handled.
enum class BookColumn : int {
    Id,      // cBook::ID
    Author,  // cBook::AVTOR
    Title,   // cBook::NAME
    Year,    // cBook::GOD
    Genre,   // cBook::JANR, shown by its name
    Shelf,   // cBook::POLKA, shown by its name
};

inline constexpr std::size_t kBookColumnCount = 6;

inline constexpr std::array<BookColumn, kBookColumnCount> kBookColumns = {
    BookColumn::Id,   BookColumn::Author, BookColumn::Title,
    BookColumn::Year, BookColumn::Genre,  BookColumn::Shelf,
};

constexpr std::size_t IndexOf(BookColumn column) { return static_cast<std::size_t>(column); }

}  // namespace tomewise
