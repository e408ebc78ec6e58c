// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the reports hold, whatever they are printed as: the books of each
// shelf in the order a stocktaking walks them, the groups of books the
// catalogue has more than once, and the counts of the statistics. The
// texts stay the catalogue's Windows-1251 bytes; the formats word them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/catalogue.h"
#include "store/error.h"

namespace tomewise {

// The catalogue's own case fold for ordering: every Windows-1251 letter as
// its capital, and Ё as Е.
std::string FoldForOrder(std::string_view cp1251);

// The fold under which two authors (or two titles) are the same book's:
// FoldForOrder, runs of spaces as one, and spaces, dots and commas at either
// end dropped.
std::string FoldForDuplicates(std::string_view cp1251);

// The shelves and genres a report is limited to, by name (Windows-1251,
// compared under FoldForOrder); empty lists take every one.
struct ReportFilter {
    std::vector<std::string> shelves;
    std::vector<std::string> genres;
};

// The filter as table positions. A book whose shelf (or genre) is not in
// its table passes only when that list is empty.
struct BookSelection {
    bool allShelves = true;
    bool allGenres = true;
    std::vector<bool> shelves;  // by position in `polkas`
    std::vector<bool> genres;   // by position in `janrs`

    [[nodiscard]] bool Takes(const cBook& book) const;
    [[nodiscard]] bool TakesShelf(std::int32_t position) const;
    [[nodiscard]] bool TakesGenre(std::int32_t position) const;
};

// A name of the filter that no table entry has.
struct UnknownName {
    enum class Table { Shelves, Genres };
    Table table = Table::Shelves;
    std::string name;  // as given (Windows-1251)
};

Expected<BookSelection, UnknownName> SelectBooks(const Catalogue& catalogue, const ReportFilter& filter);

// A position that no table entry has: the books whose shelf or genre the
// load could not find in its table.
inline constexpr std::int32_t kNotInTable = -1;

// The books of one shelf, by author, then title (both under FoldForOrder),
// then number.
struct ShelfBooks {
    std::int32_t shelf = kNotInTable;  // position in `polkas`
    std::vector<std::int32_t> slots;   // into `books`
};

// The shelves in table order, each that has books or that the filter names;
// the books on no shelf of the table come last, when there are any.
std::vector<ShelfBooks> MakeInventory(const Catalogue& catalogue, const BookSelection& selection);

// Books of one author and title under FoldForDuplicates, by number.
struct DuplicateGroup {
    std::vector<std::int32_t> slots;
};

// Every group of two books or more, by their folded author, then title.
std::vector<DuplicateGroup> FindDuplicates(const Catalogue& catalogue, const BookSelection& selection);

// One line of a count: a table entry or another label, and its books.
struct Count {
    std::int32_t key = 0;  // the position, the decade's first year, or an author's book slot
    std::int64_t books = 0;
};

inline constexpr std::int32_t kYearUnknown = 0;  // the decade of years 0 and below
inline constexpr std::size_t kTopAuthors = 20;

struct Statistics {
    std::int64_t books = 0;
    std::vector<Count> shelves;  // table order (kNotInTable last, when it has books)
    std::vector<Count> genres;   // the same
    std::vector<Count> decades;  // rising; kYearUnknown last, when it has books
    // The kTopAuthors authors (under FoldForDuplicates) with the most books,
    // most first, then by the fold; `key` is the slot of the author's first
    // book, whose spelling is shown.
    std::vector<Count> authors;
};

Statistics CountBooks(const Catalogue& catalogue, const BookSelection& selection);

enum class ReportKind { Inventory, Duplicates, Statistics };

// One report's content: the member of its kind is filled.
struct Report {
    ReportKind kind = ReportKind::Inventory;
    std::vector<ShelfBooks> inventory;
    std::vector<DuplicateGroup> duplicates;
    Statistics statistics;
};

Report MakeReport(const Catalogue& catalogue, ReportKind kind, const BookSelection& selection);

// The books a report lists: of its shelves, or of its groups.
std::int64_t BooksIn(const Report& report);

}  // namespace tomewise
