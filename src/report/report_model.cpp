// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the reports hold: the books selected, the inventory by shelf, the duplicates, the counts.
#include "report/report_model.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "store/cp1251.h"

namespace tomewise {

namespace {

// Turns catalogue records into the content of a report, held as slot numbers, table positions and
// counts. The filter's names are first resolved into a selection of positions, which then decides
// book by book what is taken, and one builder runs for the kind asked. Inventory and duplicates
// share a path: gather the taken slots, fold author and title into one buffer, sort, then split
// the sorted run by shelf or by equal keys. Statistics tally in a single pass instead. Because
// results point into the catalogue by position, they must be read with the same, unchanged
// catalogue.
constexpr unsigned char kCapitalYo = 0xA8;  // Ё
constexpr unsigned char kCapitalYe = 0xC5;  // Е

// The test for Ё comes after the upper-casing, so one comparison serves both the small and the
// capital letter.
unsigned char FoldByte(unsigned char byte) {
    const unsigned char upper = UpperCp1251(byte);
    return upper == kCapitalYo ? kCapitalYe : upper;
}

bool IsEndMark(char c) { return c == ' ' || c == '.' || c == ','; }

// A negative slot would wrap to a huge index, so code holding an unverified position tests it for
// >= 0 before converting.
std::size_t SlotIndex(std::int32_t slot) { return static_cast<std::size_t>(slot); }

// The folded author and title of every book a report takes, side by side in
// one buffer, so that sorting a million books makes no string of its own.
class FoldedKeys {
  public:
    // `fold` sets which texts count as equal: the inventory passes FoldForOrder, the duplicates
    // FoldForDuplicates. The spans start in the order of `slots`; sorting is left to the caller.
    template <typename Fold>
    FoldedKeys(const Catalogue& catalogue, const std::vector<std::int32_t>& slots, Fold fold) {
        spans_.reserve(slots.size());
        for (std::int32_t slot : slots) {
            const cBook& book = catalogue.books[SlotIndex(slot)];
            Span span;
            span.author = Append(fold(book.AVTOR.view()));
            span.title = Append(fold(book.NAME.view()));
            span.id = book.ID;
            span.slot = slot;
            spans_.push_back(span);
        }
    }

    // An offset and a length rather than a pointer or view, since `bytes_` may move its storage
    // each time it grows.
    struct Piece {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    struct Span {
        Piece author;
        Piece title;
        std::int32_t id = 0;
        std::int32_t slot = 0;
    };

    // The view points into `bytes_`, so it lasts as long as this object and nothing is appended.
    [[nodiscard]] std::string_view Of(Piece piece) const { return {bytes_.data() + piece.at, piece.size}; }
    [[nodiscard]] std::vector<Span>& Spans() { return spans_; }

    // Author, then title, then number, then the order in the book file.
    [[nodiscard]] bool Before(const Span& a, const Span& b) const {
        // Bytes compare as unsigned values, which puts Latin letters before Cyrillic ones. The
        // final step to the slot leaves no two spans equal, so the unstable std::sort still gives
        // one fixed order even when book numbers repeat.
        if (const int c = Of(a.author).compare(Of(b.author)); c != 0) return c < 0;
        if (const int c = Of(a.title).compare(Of(b.title)); c != 0) return c < 0;
        if (a.id != b.id) return a.id < b.id;
        return a.slot < b.slot;
    }

  private:
    Piece Append(const std::string& folded) {
        // The offset is the buffer's size before the text is added. With 10 bytes held, a 5-byte
        // key becomes {10, 5} and the next one starts at 15.
        Piece piece{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(folded.size())};
        bytes_ += folded;
        return piece;
    }

    std::string bytes_;
    std::vector<Span> spans_;
};

// Slots are counted from 1, so entry 0 of `books` is never looked at, and the walk ends at the
// first slot the catalogue denies. The result is in rising slot order.
std::vector<std::int32_t> SelectedSlots(const Catalogue& catalogue, const BookSelection& selection) {
    std::vector<std::int32_t> slots;
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        if (selection.Takes(catalogue.books[SlotIndex(slot)])) slots.push_back(slot);
    }
    return slots;
}

// The sign is tested first because SlotIndex would turn -1 into a huge number.
template <typename Entry>
bool InTable(std::int32_t position, const std::vector<Entry>& table) {
    return position >= 0 && SlotIndex(position) < table.size();
}

// The positions of `table` whose names are among `names` under the fold.
template <typename Entry>
Expected<std::vector<bool>, UnknownName> Positions(const std::vector<Entry>& table,
                                                   const std::vector<std::string>& names,
                                                   UnknownName::Table which) {
    // One flag for each table entry, so a filter without names gives all false; SelectBooks
    // records that case apart, as allShelves or allGenres.
    std::vector<bool> taken(table.size(), false);
    for (const std::string& name : names) {
        const std::string wanted = FoldForOrder(name);
        bool found = false;
        for (std::size_t i = 0; i < table.size(); ++i) {
            // The search goes on after a match, so when two entries fold to the same name both are
            // taken.
            if (FoldForOrder(table[i].NAME.view()) == wanted) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found) return UnknownName{which, name};
    }
    return taken;
}

// Counts by table position, every position the selection takes, then the
// books outside the table when there are any.
template <typename Entry>
std::vector<Count> TableCounts(const std::vector<Entry>& table, const std::vector<std::int64_t>& counts,
                               std::int64_t outside, const std::vector<bool>& taken, bool all) {
    std::vector<Count> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // With a filter, a taken entry keeps its row even at a count of 0; `taken` is not read
        // when `all` is set.
        if (all || taken[i]) rows.push_back({static_cast<std::int32_t>(i), counts[i]});
    }
    if (outside > 0) rows.push_back({kNotInTable, outside});
    return rows;
}

}  // namespace

std::string FoldForOrder(std::string_view cp1251) {
    std::string folded(cp1251);
    for (char& c : folded) {
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    }
    return folded;
}

std::string FoldForDuplicates(std::string_view cp1251) {
    std::size_t begin = 0;
    // The ends are trimmed before anything is folded, and a text made of end marks alone shrinks
    // to an empty string.
    std::size_t end = cp1251.size();
    while (begin < end && IsEndMark(cp1251[begin])) ++begin;
    while (end > begin && IsEndMark(cp1251[end - 1])) --end;
    std::string folded;
    folded.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        // Keeps the first space of a run. Looking back at i - 1 stays inside the text: after
        // trimming, the byte at `begin` is not a space, so the left test fails there.
        if (cp1251[i] == ' ' && cp1251[i - 1] == ' ') continue;
        folded += static_cast<char>(FoldByte(static_cast<unsigned char>(cp1251[i])));
    }
    return folded;
}

// A position outside the table, such as kNotInTable, passes only through allShelves. The bounds
// test also covers a default selection, whose vector is empty.
bool BookSelection::TakesShelf(std::int32_t position) const {
    return allShelves ||
           (position >= 0 && SlotIndex(position) < shelves.size() && shelves[SlotIndex(position)]);
}

bool BookSelection::TakesGenre(std::int32_t position) const {
    return allGenres || (position >= 0 && SlotIndex(position) < genres.size() && genres[SlotIndex(position)]);
}

bool BookSelection::Takes(const cBook& book) const {
    return TakesShelf(book.POLKA.ID) && TakesGenre(book.JANR.ID);
}

Expected<BookSelection, UnknownName> SelectBooks(const Catalogue& catalogue, const ReportFilter& filter) {
    BookSelection selection;
    // Shelves are resolved before genres, so when both lists hold an unknown name, the shelf is
    // the one reported.
    auto shelves = Positions(catalogue.polkas, filter.shelves, UnknownName::Table::Shelves);
    if (!shelves) return shelves.error();
    auto genres = Positions(catalogue.janrs, filter.genres, UnknownName::Table::Genres);
    if (!genres) return genres.error();
    selection.allShelves = filter.shelves.empty();
    selection.allGenres = filter.genres.empty();
    selection.shelves = std::move(shelves.value());
    selection.genres = std::move(genres.value());
    return selection;
}

std::vector<ShelfBooks> MakeInventory(const Catalogue& catalogue, const BookSelection& selection) {
    FoldedKeys keys(catalogue, SelectedSlots(catalogue, selection), FoldForOrder);
    std::vector<FoldedKeys::Span>& spans = keys.Spans();
    // One sort over all the books is enough: dealing them out to shelves below keeps their
    // relative order, so each shelf ends up sorted too.
    std::sort(spans.begin(), spans.end(),
              [&keys](const auto& a, const auto& b) { return keys.Before(a, b); });

    // One place more than the table has. The last keeps its default kNotInTable and collects the
    // books whose shelf is not in the table.
    std::vector<ShelfBooks> shelves(catalogue.polkas.size() + 1);
    for (std::size_t i = 0; i < catalogue.polkas.size(); ++i) {
        shelves[i].shelf = static_cast<std::int32_t>(i);
    }
    // This reference relies on `shelves` not growing while books are dealt out, and it is not used
    // once entries are erased.
    ShelfBooks& outside = shelves.back();
    for (const FoldedKeys::Span& span : spans) {
        const std::int32_t shelf = catalogue.books[SlotIndex(span.slot)].POLKA.ID;
        (InTable(shelf, catalogue.polkas) ? shelves[SlotIndex(shelf)] : outside).slots.push_back(span.slot);
    }
    // A shelf the user named is listed even when empty: its stocktaking
    // finds nothing to check.
    std::erase_if(shelves, [&](const ShelfBooks& shelf) {
        const bool named =
            !selection.allShelves && shelf.shelf != kNotInTable && selection.TakesShelf(shelf.shelf);
        return shelf.slots.empty() && !named;
    });
    return shelves;
}

std::vector<DuplicateGroup> FindDuplicates(const Catalogue& catalogue, const BookSelection& selection) {
    FoldedKeys keys(catalogue, SelectedSlots(catalogue, selection), FoldForDuplicates);
    std::vector<FoldedKeys::Span>& spans = keys.Spans();
    std::sort(spans.begin(), spans.end(),
              [&keys](const auto& a, const auto& b) { return keys.Before(a, b); });
    std::vector<DuplicateGroup> groups;
    // Equal keys lie side by side after the sort, so one pass finds the groups. For keys A, A, B,
    // `next` stops at 2 and slots 0 and 1 of the run form a group; then B, alone, is passed over.
    for (std::size_t i = 0; i < spans.size();) {
        std::size_t next = i + 1;
        while (next < spans.size() && keys.Of(spans[next].author) == keys.Of(spans[i].author) &&
               keys.Of(spans[next].title) == keys.Of(spans[i].title)) {
            ++next;
        }
        if (next - i >= 2) {
            DuplicateGroup& group = groups.emplace_back();
            // Author and title are equal within the run, so the sort has already put these by
            // number, then by slot.
            for (std::size_t k = i; k < next; ++k) group.slots.push_back(spans[k].slot);
        }
        i = next;
    }
    return groups;
}

Statistics CountBooks(const Catalogue& catalogue, const BookSelection& selection) {
    Statistics statistics;
    std::vector<std::int64_t> shelves(catalogue.polkas.size(), 0);
    std::vector<std::int64_t> genres(catalogue.janrs.size(), 0);
    std::int64_t noShelf = 0;
    std::int64_t noGenre = 0;
    std::int64_t noYear = 0;
    std::unordered_map<std::int32_t, std::int64_t> decades;
    // Each author's count, keyed by the fold, with the first book's slot.
    std::unordered_map<std::string, Count> authors;
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[SlotIndex(slot)];
        if (!selection.Takes(book)) continue;
        ++statistics.books;
        ++(InTable(book.POLKA.ID, catalogue.polkas) ? shelves[SlotIndex(book.POLKA.ID)] : noShelf);
        ++(InTable(book.JANR.ID, catalogue.janrs) ? genres[SlotIndex(book.JANR.ID)] : noGenre);
        if (book.GOD > 0) {
            // Integer division drops the last digit: 1987 / 10 * 10 is 1980.
            ++decades[book.GOD / 10 * 10];
        } else {
            ++noYear;
        }
        // try_emplace leaves an existing entry alone, so the key stays the lowest slot of that
        // author, as slots rise. The count starts at 0 because the next line adds this book as
        // well. Books with a blank author are tallied together under an empty fold.
        auto [author, added] = authors.try_emplace(FoldForDuplicates(book.AVTOR.view()), Count{slot, 0});
        ++author->second.books;
    }
    statistics.shelves =
        TableCounts(catalogue.polkas, shelves, noShelf, selection.shelves, selection.allShelves);
    statistics.genres = TableCounts(catalogue.janrs, genres, noGenre, selection.genres, selection.allGenres);
    for (const auto& [decade, books] : decades) statistics.decades.push_back({decade, books});
    std::sort(statistics.decades.begin(), statistics.decades.end(),
              [](const Count& a, const Count& b) { return a.key < b.key; });
    // Added after the sort, since its key of 0 would otherwise place it first.
    if (noYear > 0) statistics.decades.push_back({kYearUnknown, noYear});

    // Pointers to the map's own keys save copying the names. They stay good because nothing is
    // added to or removed from `authors` from here on.
    std::vector<std::pair<const std::string*, Count>> ranked;
    ranked.reserve(authors.size());
    for (const auto& [fold, count] : authors) ranked.emplace_back(&fold, count);
    // The folds are unique keys, so ties in the count are settled fully and the hash map's
    // iteration order cannot show in the result.
    const auto more = [](const auto& a, const auto& b) {
        if (a.second.books != b.second.books) return a.second.books > b.second.books;
        return *a.first < *b.first;
    };
    // partial_sort needs a middle within the range, so fewer than kTopAuthors authors lower the
    // limit. Only the leading part is put in order.
    const std::size_t top = std::min(kTopAuthors, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(top), ranked.end(), more);
    for (std::size_t i = 0; i < top; ++i) statistics.authors.push_back(ranked[i].second);
    return statistics;
}

// The members of the other kinds stay empty, which BooksIn depends on.
Report MakeReport(const Catalogue& catalogue, ReportKind kind, const BookSelection& selection) {
    Report report;
    report.kind = kind;
    switch (kind) {
        case ReportKind::Inventory:
            report.inventory = MakeInventory(catalogue, selection);
            break;
        case ReportKind::Duplicates:
            report.duplicates = FindDuplicates(catalogue, selection);
            break;
        case ReportKind::Statistics:
            report.statistics = CountBooks(catalogue, selection);
            break;
    }
    return report;
}

std::int64_t BooksIn(const Report& report) {
    // Adds up all three contents without asking the kind: in a report from MakeReport two of them
    // are empty and give 0.
    std::int64_t books = report.statistics.books;
    for (const ShelfBooks& shelf : report.inventory) books += static_cast<std::int64_t>(shelf.slots.size());
    for (const DuplicateGroup& group : report.duplicates) {
        books += static_cast<std::int64_t>(group.slots.size());
    }
    return books;
}

}  // namespace tomewise
