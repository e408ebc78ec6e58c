// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Two catalogues compared by content, and the other's new and changed books taken across.
//
// Its divisions, in order:
//   `KeyedSlot`: each book by the hash of its folded author and title, in a stable radix sort.
//   `FoldedEqual`: author and title compared in the program's case fold.
//   `NameNumbers`: every name of both sides' tables as one number, equal for equal keys.
//   `Comparison`: books paired by hash, groups of one author and title paired as multisets.
//   `NameMapping`: the other side's names found in this side's tables, appended or counted.
//   `TakeDifference`: every name found or refused first, then the books changed and appended.
#include "merge/catalogue_compare.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "catalogue/table_names.h"
#include "store/cp1251.h"
#include "store/text_encoding.h"
#include "texts/merge_text.h"

namespace tomewise {

namespace {

// A book by the hash of its folded author and title.
struct KeyedSlot {
    std::uint64_t hash = 0;
    std::int32_t slot = 0;
};

// Sorts by hash, keeping the order of equal hashes: a radix sort, 16 bits
// a pass from the lowest (a million books sort in a fifth of std::sort's
// time).
void SortByHash(std::vector<KeyedSlot>& keyed) {
    constexpr int kBits = 16;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    if (keyed.size() < 4096) {
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const KeyedSlot& a, const KeyedSlot& b) { return a.hash < b.hash; });
        return;
    }
    std::vector<KeyedSlot> other(keyed.size());
    std::vector<std::size_t> start(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const KeyedSlot& entry : keyed) ++start[(entry.hash >> shift) & (kBuckets - 1)];
        std::size_t sum = 0;
        for (std::size_t& bucket : start) {
            const std::size_t size = bucket;
            bucket = sum;
            sum += size;
        }
        for (const KeyedSlot& entry : keyed) other[start[(entry.hash >> shift) & (kBuckets - 1)]++] = entry;
        keyed.swap(other);
    }
}

// The books 1 .. bookCount by the hash of their author and title, folded as
// the search folds them, with "$" (which no field holds) between the two;
// sorted by hash and then by slot.
std::vector<KeyedSlot> KeyedSlots(const Catalogue& catalogue) {
    std::vector<KeyedSlot> keyed;
    const auto count = static_cast<std::size_t>(std::max(catalogue.bookCount, 0));
    keyed.reserve(count);
    std::string folded;
    for (std::size_t slot = 1; slot <= count && slot < catalogue.books.size(); ++slot) {
        const cBook& book = catalogue.books[slot];
        const std::string_view author = book.AVTOR.view();
        const std::string_view title = book.NAME.view();
        const std::size_t size = author.size() + 1 + title.size();
        if (folded.size() < size) {
            folded.resize(size * 2);
        }
        char* at = PutUpperCp1251(folded.data(), author);
        *at++ = '$';
        PutUpperCp1251(at, title);
        keyed.push_back({std::hash<std::string_view>{}(std::string_view(folded.data(), size)),
                         static_cast<std::int32_t>(slot)});
    }
    SortByHash(keyed);
    return keyed;
}

bool FoldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a == b) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] &&
            UpperCp1251(static_cast<unsigned char>(a[i])) != UpperCp1251(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool SameAuthorAndTitle(const cBook& a, const cBook& b) {
    return FoldedEqual(a.AVTOR.view(), b.AVTOR.view()) && FoldedEqual(a.NAME.view(), b.NAME.view());
}

// Every name of two tables as one number, equal for equal keys; a position
// outside its table gets a number of its own, above every name's.
class NameNumbers {
  public:
    template <typename Entry>
    NameNumbers(const std::vector<Entry>& here, const std::vector<Entry>& there) {
        std::unordered_map<std::string, std::int64_t> numbers;
        auto number = [&numbers](const std::vector<Entry>& table, std::vector<std::int64_t>& out) {
            out.reserve(table.size());
            for (const Entry& entry : table) {
                out.push_back(numbers.emplace(TableNameKey(entry.NAME.view()), numbers.size()).first->second);
            }
        };
        number(here, here_);
        number(there, there_);
    }

    [[nodiscard]] std::int64_t Here(std::int32_t position) const { return Of(here_, position); }
    [[nodiscard]] std::int64_t There(std::int32_t position) const { return Of(there_, position); }

  private:
    static std::int64_t Of(const std::vector<std::int64_t>& numbers, std::int32_t position) {
        if (position >= 0 && static_cast<std::size_t>(position) < numbers.size()) {
            return numbers[static_cast<std::size_t>(position)];
        }
        return (std::int64_t{1} << 40) + position;
    }

    std::vector<std::int64_t> here_;
    std::vector<std::int64_t> there_;
};

// What is compared of a book beside its author and title.
struct Fields {
    std::int32_t year = 0;
    std::int64_t genre = 0;
    std::int64_t shelf = 0;
    bool operator==(const Fields&) const = default;
    bool operator<(const Fields& other) const {
        return std::tie(year, genre, shelf) < std::tie(other.year, other.genre, other.shelf);
    }
};

class Comparison {
  public:
    Comparison(const Catalogue& here, const Catalogue& there)
        : here_(here), there_(there), genres_(here.janrs, there.janrs), shelves_(here.polkas, there.polkas) {}

    CatalogueDifference Run() {
        const std::vector<KeyedSlot> a = KeyedSlots(here_);
        const std::vector<KeyedSlot> b = KeyedSlots(there_);
        // The pairs of books alone with their hash on each side: nearly all
        // of them when the two catalogues are versions of one.
        std::vector<std::pair<std::int32_t, std::int32_t>> oneToOne;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a.size() || j < b.size()) {
            const std::uint64_t hash =
                j == b.size() || (i < a.size() && a[i].hash < b[j].hash) ? a[i].hash : b[j].hash;
            const std::size_t iFrom = i;
            const std::size_t jFrom = j;
            while (i < a.size() && a[i].hash == hash) ++i;
            while (j < b.size() && b[j].hash == hash) ++j;
            if (i - iFrom == 1 && j - jFrom == 1) {
                // Checked below, in the order of the books.
                oneToOne.emplace_back(a[iFrom].slot, b[jFrom].slot);
            } else if (j == jFrom && i - iFrom == 1) {
                difference_.onlyHere.push_back({a[iFrom].slot, 1, 0});
            } else if (i == iFrom && j - jFrom == 1) {
                difference_.onlyThere.push_back({b[jFrom].slot, 0, 1});
            } else {
                SplitByKey(a, iFrom, i, b, jFrom, j);
            }
        }
        // Walked in the first catalogue's order, which is nearly the
        // second's too, so that the books are read from memory in order.
        InSlotOrder(oneToOne, here_.books.size(), [](const auto& pair) { return pair.first; });
        for (const auto& [here, there] : oneToOne) {
            if (SameAuthorAndTitle(Book(here_, here), Book(there_, there))) {
                Pair(here, there, 1, 1);
            } else {
                // Equal hashes of different books: each is alone.
                difference_.onlyHere.push_back({here, 1, 0});
                difference_.onlyThere.push_back({there, 0, 1});
            }
        }
        InSlotOrder(difference_.onlyHere, here_.books.size(),
                    [](const UnpairedBook& book) { return book.slot; });
        InSlotOrder(difference_.onlyThere, there_.books.size(),
                    [](const UnpairedBook& book) { return book.slot; });
        InSlotOrder(difference_.changed, here_.books.size(),
                    [](const ChangedBook& book) { return book.here; });
        return std::move(difference_);
    }

  private:
    // Puts books listed at most once each in the order of their slots below
    // `slots`, in one walk.
    template <typename Listed, typename SlotOf>
    static void InSlotOrder(std::vector<Listed>& listed, std::size_t slots, SlotOf slotOf) {
        std::vector<std::int32_t> at(slots, -1);
        for (std::size_t k = 0; k < listed.size(); ++k) {
            at[static_cast<std::size_t>(slotOf(listed[k]))] = static_cast<std::int32_t>(k);
        }
        std::vector<Listed> ordered;
        ordered.reserve(listed.size());
        for (const std::int32_t k : at) {
            if (k >= 0) ordered.push_back(listed[static_cast<std::size_t>(k)]);
        }
        listed = std::move(ordered);
    }

    static const cBook& Book(const Catalogue& catalogue, std::int32_t slot) {
        return catalogue.books[static_cast<std::size_t>(slot)];
    }

    [[nodiscard]] Fields HereFields(std::int32_t slot) const {
        const cBook& book = Book(here_, slot);
        return {book.GOD, genres_.Here(book.JANR.ID), shelves_.Here(book.POLKA.ID)};
    }
    [[nodiscard]] Fields ThereFields(std::int32_t slot) const {
        const cBook& book = Book(there_, slot);
        return {book.GOD, genres_.There(book.JANR.ID), shelves_.There(book.POLKA.ID)};
    }

    void Pair(std::int32_t here, std::int32_t there, std::int32_t copiesHere, std::int32_t copiesThere) {
        const Fields a = HereFields(here);
        const Fields b = ThereFields(there);
        if (a == b) {
            ++difference_.same;
            return;
        }
        difference_.changed.push_back(
            {here, there, a.year != b.year, a.genre != b.genre, a.shelf != b.shelf, copiesHere, copiesThere});
    }

    // Books whose hashes are equal: grouped by their real author and title
    // (a collision of hashes is a different book).
    void SplitByKey(const std::vector<KeyedSlot>& a, std::size_t iFrom, std::size_t iTo,
                    const std::vector<KeyedSlot>& b, std::size_t jFrom, std::size_t jTo) {
        std::vector<std::int32_t> restHere;
        std::vector<std::int32_t> restThere;
        for (std::size_t i = iFrom; i < iTo; ++i) restHere.push_back(a[i].slot);
        for (std::size_t j = jFrom; j < jTo; ++j) restThere.push_back(b[j].slot);
        while (!restHere.empty() || !restThere.empty()) {
            const cBook& first =
                restHere.empty() ? Book(there_, restThere.front()) : Book(here_, restHere.front());
            std::vector<std::int32_t> here;
            std::vector<std::int32_t> there;
            auto take = [&first](const Catalogue& catalogue, std::vector<std::int32_t>& rest,
                                 std::vector<std::int32_t>& group) {
                std::vector<std::int32_t> left;
                for (const std::int32_t slot : rest) {
                    (SameAuthorAndTitle(Book(catalogue, slot), first) ? group : left).push_back(slot);
                }
                rest = std::move(left);
            };
            take(here_, restHere, here);
            take(there_, restThere, there);
            PairGroup(here, there);
        }
    }

    // The books of one author and title on both sides, each list in slot
    // order: equal books first, then the rest in order.
    void PairGroup(const std::vector<std::int32_t>& here, const std::vector<std::int32_t>& there) {
        const auto copiesHere = static_cast<std::int32_t>(here.size());
        const auto copiesThere = static_cast<std::int32_t>(there.size());
        std::vector<std::pair<Fields, std::int32_t>> a;
        std::vector<std::pair<Fields, std::int32_t>> b;
        a.reserve(here.size());
        b.reserve(there.size());
        for (const std::int32_t slot : here) a.emplace_back(HereFields(slot), slot);
        for (const std::int32_t slot : there) b.emplace_back(ThereFields(slot), slot);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<std::int32_t> leftHere;
        std::vector<std::int32_t> leftThere;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
                leftHere.push_back(a[i++].second);
            } else if (i == a.size() || b[j].first < a[i].first) {
                leftThere.push_back(b[j++].second);
            } else {
                ++difference_.same;
                ++i;
                ++j;
            }
        }
        std::sort(leftHere.begin(), leftHere.end());
        std::sort(leftThere.begin(), leftThere.end());
        const std::size_t paired = std::min(leftHere.size(), leftThere.size());
        for (std::size_t k = 0; k < paired; ++k) {
            Pair(leftHere[k], leftThere[k], copiesHere, copiesThere);
        }
        for (std::size_t k = paired; k < leftHere.size(); ++k) {
            difference_.onlyHere.push_back({leftHere[k], copiesHere, copiesThere});
        }
        for (std::size_t k = paired; k < leftThere.size(); ++k) {
            difference_.onlyThere.push_back({leftThere[k], copiesHere, copiesThere});
        }
    }

    const Catalogue& here_;
    const Catalogue& there_;
    NameNumbers genres_;
    NameNumbers shelves_;
    CatalogueDifference difference_;
};

// The positions in `here`'s table of the names of `there`'s, found as the
// tools find them, appended when allowed; what is missing is counted.
template <typename Entry>
class NameMapping {
  public:
    NameMapping(const std::vector<Entry>& here, const std::vector<Entry>& there, bool addMissing,
                const char* fileName)
        : index_(here), there_(there), mapped_(there.size()), addMissing_(addMissing), fileName_(fileName) {}

    // The position for `there`'s entry at `position`; none when it is
    // missing (and counted).
    std::optional<std::int32_t> Map(std::int32_t position) {
        if (position < 0 || static_cast<std::size_t>(position) >= there_.size()) {
            ++outsideTable_;
            return std::nullopt;
        }
        std::optional<std::int32_t>& mapped = mapped_[static_cast<std::size_t>(position)];
        if (mapped) {
            return *mapped >= 0 ? mapped : std::nullopt;
        }
        const Text& name = there_[static_cast<std::size_t>(position)].NAME;
        std::string key = TableNameKey(name.view());
        if (const std::optional<std::int32_t> found = index_.Find(key)) {
            mapped = found;
            return mapped;
        }
        std::string trimmed = Utf8ToCp1251(FoldSpaces(Cp1251ToUtf8(name.view()))).bytes;
        if (addMissing_ && !trimmed.empty()) {
            mapped = index_.Append(std::move(key), Text(trimmed));
            added_.push_back(std::move(trimmed));
            return mapped;
        }
        mapped = -1;
        missing_.emplace_back(std::move(trimmed), position);
        return std::nullopt;
    }

    // Counts one more book that needs a missing name.
    void CountMissingUse(std::int32_t position) { ++uses_[position]; }

    [[nodiscard]] const Text& NameAt(std::int32_t position) const { return index_.NameAt(position); }
    std::vector<std::string>& Added() { return added_; }

    void Describe(std::vector<std::string>& lines) const {
        for (const auto& [name, position] : missing_) {
            const std::size_t books = uses_.at(position);
            if (name.empty()) {
                lines.push_back(UnnamedEntryNotFound(position, fileName_, books));
            } else {
                lines.push_back(EntryNotInTable(Cp1251ToUtf8(name), fileName_, books));
            }
        }
        if (outsideTable_ > 0) {
            lines.push_back(BooksOutsideTable(fileName_, outsideTable_));
        }
    }
    [[nodiscard]] bool AnyMissing() const { return !missing_.empty() || outsideTable_ > 0; }

  private:
    TableNameIndex index_;
    const std::vector<Entry>& there_;
    std::vector<std::optional<std::int32_t>> mapped_;  // -1: missing
    bool addMissing_;
    const char* fileName_;
    std::vector<std::string> added_;
    std::vector<std::pair<std::string, std::int32_t>> missing_;  // name, position there
    std::unordered_map<std::int32_t, std::size_t> uses_;
    std::size_t outsideTable_ = 0;
};

}  // namespace

CatalogueDifference CompareCatalogues(const Catalogue& here, const Catalogue& there) {
    return Comparison(here, there).Run();
}

Outcome<TakenBooks> TakeDifference(Catalogue& here, const Catalogue& there,
                                   const CatalogueDifference& difference, const TakeRules& rules) {
    NameMapping<cJanr> genres(here.janrs, there.janrs, rules.addMissing, "bJanr.tmw");
    NameMapping<cPolka> shelves(here.polkas, there.polkas, rules.addMissing, "bPolka.tmw");
    // Every name is found (or refused) before anything changes.
    struct Placed {
        std::optional<std::int32_t> genre;
        std::optional<std::int32_t> shelf;
    };
    auto place = [&](const cBook& book, bool genre, bool shelf) {
        Placed placed;
        if (genre) {
            placed.genre = genres.Map(book.JANR.ID);
            if (!placed.genre) genres.CountMissingUse(book.JANR.ID);
        }
        if (shelf) {
            placed.shelf = shelves.Map(book.POLKA.ID);
            if (!placed.shelf) shelves.CountMissingUse(book.POLKA.ID);
        }
        return placed;
    };
    std::vector<Placed> newPlaces;
    if (rules.takeNew) {
        newPlaces.reserve(difference.onlyThere.size());
        for (const UnpairedBook& book : difference.onlyThere) {
            newPlaces.push_back(place(there.books[static_cast<std::size_t>(book.slot)], true, true));
        }
    }
    std::vector<Placed> changedPlaces;
    if (rules.takeChanged) {
        changedPlaces.reserve(difference.changed.size());
        for (const ChangedBook& book : difference.changed) {
            changedPlaces.push_back(
                place(there.books[static_cast<std::size_t>(book.there)], book.genre, book.shelf));
        }
    }
    if (genres.AnyMissing() || shelves.AnyMissing()) {
        Refusal refusal;
        genres.Describe(refusal.lines);
        shelves.Describe(refusal.lines);
        refusal.lines.emplace_back(kMergeAddMissingAdvice);
        refusal.lines.emplace_back(kNothingTaken);
        return refusal;
    }

    TakenBooks taken;
    auto setGenre = [&genres](cBook& book, std::int32_t position) {
        book.JANR.ID = position;
        book.JANR.NAME = genres.NameAt(position);
    };
    auto setShelf = [&shelves](cBook& book, std::int32_t position) {
        book.POLKA.ID = position;
        book.POLKA.NAME = shelves.NameAt(position);
    };
    for (std::size_t k = 0; k < changedPlaces.size(); ++k) {
        const ChangedBook& change = difference.changed[k];
        cBook& book = here.books[static_cast<std::size_t>(change.here)];
        const cBook& from = there.books[static_cast<std::size_t>(change.there)];
        if (change.year) book.GOD = from.GOD;
        if (changedPlaces[k].genre) setGenre(book, *changedPlaces[k].genre);
        if (changedPlaces[k].shelf) setShelf(book, *changedPlaces[k].shelf);
        ++taken.changed;
    }
    if (!newPlaces.empty()) {
        // The new books go straight after the last one; the spare slot comes back after them.
        const auto first = static_cast<std::size_t>(here.bookCount) + 1;
        here.books.resize(first);
        here.books.reserve(first + newPlaces.size() + 1);
        for (std::size_t k = 0; k < newPlaces.size(); ++k) {
            cBook book = there.books[static_cast<std::size_t>(difference.onlyThere[k].slot)];
            // As the window's Add numbers a book: the count of books with it.
            book.ID = static_cast<std::int32_t>(here.books.size());
            setGenre(book, *newPlaces[k].genre);
            setShelf(book, *newPlaces[k].shelf);
            here.books.push_back(std::move(book));
        }
        taken.added = newPlaces.size();
        taken.firstId = static_cast<std::int32_t>(first);
        taken.lastId = static_cast<std::int32_t>(here.books.size() - 1);
        here.books.emplace_back();
        here.bookCount = static_cast<std::int32_t>(here.books.size()) - 2;
    }
    taken.newGenres = std::move(genres.Added());
    taken.newShelves = std::move(shelves.Added());
    return taken;
}

}  // namespace tomewise
