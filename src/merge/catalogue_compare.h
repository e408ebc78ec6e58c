// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Two catalogues compared by content: books only on one side, changed books, and what is taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/outcome.h"
#include "store/catalogue.h"

namespace tomewise {

// Two catalogues compared by content. A book is the same book on both sides
// when its author and its title are equal in the program's case fold (as
// the search compares them); it is changed when its year, its genre or its
// shelf differs. Genres and shelves are compared by name as the tools find
// them (see TableNameKey), never by position: the two sides' tables may
// hold the same names at other places.
//
// Several books with one author and title on a side are paired as
// multisets, in order: first every book with its equal on the other side
// (the first here with the first there), then the rest one to one in the
// order of their files as changed books; what is left over on either side
// is a book only there, never dropped.

// A book on one side only, by its slot, with how many books have its author
// and title on each side (1 and 0 but for duplicates).
struct UnpairedBook {
    std::int32_t slot = 0;
    std::int32_t copiesHere = 0;
    std::int32_t copiesThere = 0;
};

// The same book on both sides with another year, genre or shelf.
struct ChangedBook {
    std::int32_t here = 0;   // slot in the first catalogue
    std::int32_t there = 0;  // slot in the second
    bool year = false;
    bool genre = false;
    bool shelf = false;
    std::int32_t copiesHere = 0;
    std::int32_t copiesThere = 0;
};

struct CatalogueDifference {
    std::vector<UnpairedBook> onlyHere;   // in the first catalogue's order
    std::vector<UnpairedBook> onlyThere;  // in the second's order
    std::vector<ChangedBook> changed;     // in the first catalogue's order
    std::size_t same = 0;                 // pairs equal in every compared field

    [[nodiscard]] bool empty() const { return onlyHere.empty() && onlyThere.empty() && changed.empty(); }
};

// Compares the books 1 .. bookCount of both catalogues. A genre or shelf
// position outside its table (a damaged file) is equal only to the same
// position outside the other side's table.
CatalogueDifference CompareCatalogues(const Catalogue& here, const Catalogue& there);

// What taking books across does.
struct TakeRules {
    bool takeNew = false;      // append the books only there
    bool takeChanged = false;  // give the changed books the other side's year, genre and shelf
    bool addMissing = false;   // append a genre or shelf the tables lack instead of refusing
};

// What was taken, for the report.
struct TakenBooks {
    std::size_t added = 0;
    std::int32_t firstId = 0;  // the numbers of the first and the last book added
    std::int32_t lastId = 0;
    std::size_t changed = 0;
    std::vector<std::string> newGenres;   // Windows-1251, in the order of first use
    std::vector<std::string> newShelves;  // likewise
};

// Takes what `rules` ask for from `there` into `here` in memory: new books
// at the end, numbered as an Add numbers them (the count of books with it),
// genre and shelf found by name in `here`'s tables. A name `here` lacks is
// appended (trimmed, its runs of spaces made one) with `addMissing`;
// without it the refusal names every missing name and how many books use
// it, and `here` is left as it was. Nothing is ever removed.
Outcome<TakenBooks> TakeDifference(Catalogue& here, const Catalogue& there,
                                   const CatalogueDifference& difference, const TakeRules& rules);

}  // namespace tomewise
