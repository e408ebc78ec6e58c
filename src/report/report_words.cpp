// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian words of the reports: counts with their plurals, names, headings and labels.
#include "report/report_words.h"

#include "store/cp1251.h"

namespace tomewise {

namespace {

// The Russian plural of a count: one, few (2-4), many.
std::string Counted(std::int64_t count, const CountedForms& forms) {
    // The last two digits decide first, because 11 to 14 take the `many` form whatever their last
    // digit. 112 gives tens 12 and units 2 and stays `many`; 22 gives tens 22 and units 2 and
    // becomes `few`; 101 gives tens 1 and units 1 and becomes `one`.
    const std::int64_t tens = count % 100;
    const std::int64_t units = count % 10;
    std::string_view word = forms.many;
    if (tens < 11 || tens > 14) {
        if (units == 1) {
            word = forms.one;
        } else if (units >= 2 && units <= 4) {
            word = forms.few;
        }
    }
    return std::to_string(count) + " " + std::string(word);
}

// Works for a table whose entries have a Windows-1251 `NAME`. `outside` is returned as it stands,
// without conversion, so the caller must pass it in UTF-8.
template <typename Entry>
std::string TableName(const std::vector<Entry>& table, std::int32_t position, std::string_view outside) {
    // Positions count from zero: in a table of three, 0 to 2 give a name, while -1 and 3 give
    // `outside`. An empty table gives `outside` for any position.
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return std::string(outside);
    return Utf8Of(table[static_cast<std::size_t>(position)].NAME.view());
}

}  // namespace

std::string Utf8Of(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

std::string Books(std::int64_t count) { return Counted(count, kBookForms); }
std::string Shelves(std::int64_t count) { return Counted(count, kShelfForms); }
std::string Groups(std::int64_t count) { return Counted(count, kGroupForms); }

std::string_view ReportTitle(ReportKind kind) {
    switch (kind) {
        case ReportKind::Inventory:
            return kInventoryTitle;
        case ReportKind::Duplicates:
            return kDuplicatesTitle;
        case ReportKind::Statistics:
            return kStatisticsTitle;
    }
    // Reached only by a value that is none of the kinds above. The switch has no default case, so
    // a compiler that checks enum switches can point out a kind added later without a title.
    return {};
}

std::string ShelfName(const Catalogue& catalogue, std::int32_t position) {
    return TableName(catalogue.polkas, position, kNoShelfName);
}

std::string GenreName(const Catalogue& catalogue, std::int32_t position) {
    return TableName(catalogue.janrs, position, kNoGenreName);
}

std::string DecadeName(std::int32_t decade) {
    // The marker for an unknown year is not a decade, so it must be caught before `DecadeWord`
    // puts it into words.
    if (decade == kYearUnknown) return std::string(kYearNotGiven);
    return DecadeWord(decade);
}

std::string ShelfHeading(const Catalogue& catalogue, const ShelfBooks& shelf) {
    const std::string count = Books(static_cast<std::int64_t>(shelf.slots.size()));
    // Books outside the shelf table get a heading worded as a whole, rather than a substitute name
    // set into the usual shelf heading.
    if (shelf.shelf == kNotInTable) return NoShelfHeading(count);
    return ShelfHeadingWords(ShelfName(catalogue, shelf.shelf), count);
}

std::string CheckedLine(std::size_t books) { return CheckedWords(books); }

std::string GroupHeading(const Catalogue& catalogue, const DuplicateGroup& group) {
    // The group must hold at least one slot, since `front()` of an empty vector is undefined, and
    // the slot must be a valid index into `catalogue.books`.
    const cBook& first = catalogue.books[static_cast<std::size_t>(group.slots.front())];
    return Utf8Of(first.AVTOR.view()) + " — " + Utf8Of(first.NAME.view()) + ": " +
           Books(static_cast<std::int64_t>(group.slots.size()));
}

std::string ReportSummary(const Report& report) {
    const std::string title(ReportTitle(report.kind));
    const std::string books = Books(BooksIn(report));
    switch (report.kind) {
        case ReportKind::Inventory:
            return title + ": " + Shelves(static_cast<std::int64_t>(report.inventory.size())) + ", " + books;
        case ReportKind::Duplicates:
            return title + ": " + Groups(static_cast<std::int64_t>(report.duplicates.size())) + ", " + books;
        case ReportKind::Statistics:
            // Statistics have no shelves or groups to count in the summary, so they leave the
            // switch for the shorter line below: title and books alone.
            break;
    }
    return title + ": " + books;
}

std::string_view CountTableHeading(CountTable table) {
    switch (table) {
        case CountTable::Shelves:
            return kByShelf;
        case CountTable::Genres:
            return kByGenre;
        case CountTable::Decades:
            return kByDecade;
        case CountTable::Authors:
            return kTopAuthorsHeading;
    }
    return {};
}

// Returns a reference into `statistics`, which must outlive its use. Authors share the return
// after the switch, so there is a vector to refer to on every path.
const std::vector<Count>& CountsOf(const Statistics& statistics, CountTable table) {
    switch (table) {
        case CountTable::Shelves:
            return statistics.shelves;
        case CountTable::Genres:
            return statistics.genres;
        case CountTable::Decades:
            return statistics.decades;
        case CountTable::Authors:
            break;
    }
    return statistics.authors;
}

// What `count.key` means depends on the table: a position among the shelves or genres, a decade,
// or a book's slot. Pass the same `table` that `CountsOf` was given, or the key is looked up in
// the wrong place.
std::string CountLabel(const Catalogue& catalogue, CountTable table, const Count& count) {
    switch (table) {
        case CountTable::Shelves:
            return ShelfName(catalogue, count.key);
        case CountTable::Genres:
            return GenreName(catalogue, count.key);
        case CountTable::Decades:
            return DecadeName(count.key);
        case CountTable::Authors:
            break;
    }
    // An author has no table of names here, so the key is the slot of a book that bears the name.
    // It must be a valid index, as it is used directly.
    return Utf8Of(catalogue.books[static_cast<std::size_t>(count.key)].AVTOR.view());
}

}  // namespace tomewise
