// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The sort of the books: the keys ranked, the exchange passes simulated on the ranks, records moved.
#include "ops/ordering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "ops/slot_moves.h"
#include "store/builtins.h"
#include "store/code_paths.h"

namespace tomewise {

namespace {

// string_view compares through char_traits<char>, which orders bytes as
// unsigned values, so Cyrillic (0xC0..0xFF) sorts after Latin.
bool KeyGreater(const cBook& a, const cBook& b, int key) {
    switch (key) {
        case kSortById:
            return a.ID > b.ID;
        case kSortByAuthor:
            return std::string_view(a.AVTOR) > std::string_view(b.AVTOR);
        case kSortByTitle:
            return std::string_view(a.NAME) > std::string_view(b.NAME);
        case kSortByYear:
            return a.GOD > b.GOD;
        default:
            return false;
    }
}

// The books of slots 1 .. n in ascending order of the key, and each slot's
// key as a compact rank: 0 for the smallest key, equal keys sharing a rank.
struct RankedKeys {
    std::vector<std::int32_t> sortedSlots;  // n slots, equal keys in rising slot order
    std::vector<std::int32_t> ranks;        // ranks[slot], slot 0 unused
    std::int32_t distinct = 0;              // the number of distinct keys
};

// Eight bytes of a text from `start` as one number that orders as the bytes
// do; missing bytes count as zero, so only equal numbers need the whole texts.
std::uint64_t TextPrefix(std::string_view text, std::size_t start) {
    unsigned char bytes[8] = {};
    if (start < text.size()) {
        std::memcpy(bytes, text.data() + start, std::min<std::size_t>(text.size() - start, 8));
    }
    std::uint64_t prefix = 0;
    for (unsigned char byte : bytes) prefix = (prefix << 8) | byte;
    return prefix;
}

// The entries of slots 1 .. n grouped by a bucket that orders as the keys do
// (a smaller bucket, a smaller key), slots rising within a bucket: a counting
// pass, then a placing pass. starts[b] .. starts[b + 1] is bucket b.
template <typename Entry, typename BucketOf, typename MakeEntry>
std::vector<Entry> GroupedEntries(std::int32_t n, std::size_t buckets, BucketOf bucketOf, MakeEntry make,
                                  std::vector<std::uint32_t>& starts) {
    starts.assign(buckets + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) ++starts[bucketOf(i) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i <= n; ++i) entries[next[bucketOf(i)]++] = make(i);
    return entries;
}

// Sorts each bucket of the grouped entries with `less` (none when every
// bucket holds one key) and ranks them; `same(a, b)` tells whether two sorted
// entries have equal keys.
template <typename Entry, typename Less, typename Same>
RankedKeys RankGrouped(std::vector<Entry>& entries, const std::vector<std::uint32_t>& starts,
                       bool sortBuckets, Less less, Same same) {
    if (sortBuckets) {
        for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
            if (starts[bucket + 1] - starts[bucket] > 1) {
                std::sort(entries.begin() + starts[bucket], entries.begin() + starts[bucket + 1], less);
            }
        }
    }
    RankedKeys result;
    result.sortedSlots.resize(entries.size());
    result.ranks.resize(entries.size() + 1);
    std::int32_t rank = -1;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k == 0 || !same(entries[k - 1], entries[k])) ++rank;
        result.sortedSlots[k] = entries[k].slot;
        result.ranks[static_cast<std::size_t>(entries[k].slot)] = rank;
    }
    result.distinct = rank + 1;
    return result;
}

RankedKeys RankNumbers(const std::vector<cBook>& books, std::int32_t n, int key) {
    struct Entry {
        std::int32_t value;
        std::int32_t slot;
    };
    auto value = [&books, key](std::int32_t slot) {
        const cBook& book = books[static_cast<std::size_t>(slot)];
        return key == kSortById ? book.ID : book.GOD;
    };
    std::int64_t low = value(1);
    std::int64_t high = low;
    for (std::int32_t i = 2; i <= n; ++i) {
        low = std::min<std::int64_t>(low, value(i));
        high = std::max<std::int64_t>(high, value(i));
    }
    // Numbers in a range not much wider than the catalogue (numbers 1 ..
    // bookCount, years) get a bucket each, and need no sort at all.
    const bool bucketPerNumber = high - low < 4 * static_cast<std::int64_t>(n) + 4096;
    std::vector<std::uint32_t> starts;
    std::vector<Entry> entries = GroupedEntries<Entry>(
        n, bucketPerNumber ? static_cast<std::size_t>(high - low + 1) : 1,
        [&](std::int32_t slot) { return bucketPerNumber ? static_cast<std::size_t>(value(slot) - low) : 0; },
        [&](std::int32_t slot) {
            return Entry{value(slot), slot};
        },
        starts);
    return RankGrouped(
        entries, starts, !bucketPerNumber,
        [](const Entry& a, const Entry& b) {
            return a.value < b.value || (a.value == b.value && a.slot < b.slot);
        },
        [](const Entry& a, const Entry& b) { return a.value == b.value; });
}

// A text's entry: its first sixteen bytes as two numbers that order as the
// bytes do, which decide most comparisons without reaching the records.
struct TextEntry {
    std::uint64_t head;
    std::uint64_t next;
    const char* data;
    std::uint32_t size;
    std::int32_t slot;
    [[nodiscard]] std::string_view Text() const { return {data, size}; }
    // Byte `position` (0 .. 15) of the first sixteen, zero past the end.
    [[nodiscard]] unsigned Byte(int position) const {
        const std::uint64_t half = position < 8 ? head : next;
        return static_cast<unsigned>(half >> (56 - 8 * (position % 8))) & 0xFFU;
    }
};

bool TextLess(const TextEntry& a, const TextEntry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    return a.Text() < b.Text();
}

// Sorts entries[from, to), whose first `position` bytes are equal, one byte
// at a time in place (an American flag sort), each range small enough or past
// the sixteen bytes going to std::sort. Small sorts stay within the caches.
void SortTexts(std::vector<TextEntry>& entries, std::size_t from, std::size_t to, int position) {
    constexpr std::size_t kSmall = 64;
    if (to - from <= kSmall || position == 16) {
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(from),
                  entries.begin() + static_cast<std::ptrdiff_t>(to), TextLess);
        return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t k = from; k < to; ++k) ++start[entries[k].Byte(position) + 1];
    start[0] = from;
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::array<std::size_t, 256> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (unsigned byte = 0; byte < 256; ++byte) {
        while (next[byte] < start[byte + 1]) {
            const unsigned belongs = entries[next[byte]].Byte(position);
            if (belongs == byte) {
                ++next[byte];
            } else {
                std::swap(entries[next[byte]], entries[next[belongs]++]);
            }
        }
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (start[byte + 1] - start[byte] > 1) SortTexts(entries, start[byte], start[byte + 1], position + 1);
    }
}

RankedKeys RankTexts(const std::vector<cBook>& books, std::int32_t n, int key) {
    std::vector<TextEntry> entries(static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i <= n; ++i) {
        const cBook& book = books[static_cast<std::size_t>(i)];
        const std::string_view text = key == kSortByAuthor ? book.AVTOR : book.NAME;
        entries[static_cast<std::size_t>(i - 1)] = {TextPrefix(text, 0), TextPrefix(text, 8), text.data(),
                                                    static_cast<std::uint32_t>(text.size()), i};
    }
    SortTexts(entries, 0, entries.size(), 0);
    return RankGrouped(entries, {}, false, TextLess, [](const TextEntry& a, const TextEntry& b) {
        return a.head == b.head && a.next == b.next && a.Text() == b.Text();
    });
}

RankedKeys RankKeys(const std::vector<cBook>& books, std::int32_t n, int key) {
    return key == kSortById || key == kSortByYear ? RankNumbers(books, n, key) : RankTexts(books, n, key);
}

// ---- the exchange passes
//
// Each slot's rank and the slot its book came from travel together as one
// word, rank in the high bits and origin in the low bits, so one exchange
// moves both. A word must come after another when its rank is greater, that
// is when it is greater than the other with all origin bits set. Every word is
// non-negative, so signed comparisons serve.

// One pass with one gap over the pairs starting at words[first .. n - gap];
// true when it exchanged a pair.
template <typename Word>
bool ScalarPass(Word* words, std::int32_t first, std::int32_t n, std::int32_t gap, Word originBits) {
    bool swapped = false;
    for (std::int32_t i = first; i <= n - gap; ++i) {
        const Word a = words[i];
        const Word b = words[i + gap];
        if (a > (b | originBits)) {
            words[i] = b;
            words[i + gap] = a;
            swapped = true;
        }
    }
    return swapped;
}

// The same pass a vector of slots at a time. With a gap at least as wide as
// the vector, the slots one step reads are written by no other pair of that
// step, and each later step reads only what earlier steps left, so the pass
// makes exactly the exchanges of the scalar pass.
template <typename Word, typename Vector>
TOMEWISE_ALWAYS_INLINE bool VectorPass(Word* words, std::int32_t n, std::int32_t gap, Word originBits) {
    constexpr std::int32_t kLanes = sizeof(Vector) / sizeof(Word);
    const Vector bits = Vector{} + originBits;
    Vector exchanged{};
    std::int32_t i = 1;
    for (; i + kLanes - 1 <= n - gap; i += kLanes) {
        Vector a;
        Vector b;
        std::memcpy(&a, words + i, sizeof(Vector));
        std::memcpy(&b, words + i + gap, sizeof(Vector));
        const Vector later = a > (b | bits);  // all ones where the pair is out of order
        const Vector low = (a & ~later) | (b & later);
        const Vector high = (b & ~later) | (a & later);
        std::memcpy(words + i, &low, sizeof(Vector));
        std::memcpy(words + i + gap, &high, sizeof(Vector));
        exchanged |= later;
    }
    // The pairs left over at the end, one at a time.
    bool swapped = ScalarPass(words, i, n, gap, originBits);
    for (std::int32_t lane = 0; lane < kLanes; ++lane) swapped = swapped || exchanged[lane] != 0;
    return swapped;
}

template <typename Word, typename Vector>
TOMEWISE_ALWAYS_INLINE void ExchangePasses(Word* words, std::int32_t n, Word originBits) {
    constexpr std::int32_t kLanes = sizeof(Vector) / sizeof(Word);
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        if (gap >= kLanes) {
            while (VectorPass<Word, Vector>(words, n, gap, originBits)) {
            }
        } else {
            while (ScalarPass(words, 1, n, gap, originBits)) {
            }
        }
    }
}

void ExchangePassesPlain(std::int32_t* words, std::int32_t n, std::int32_t originBits) {
    ExchangePasses<std::int32_t, Int32x4>(words, n, originBits);
}
void ExchangePassesPlain(std::int64_t* words, std::int32_t n, std::int64_t originBits) {
    ExchangePasses<std::int64_t, Int64x2>(words, n, originBits);
}

#if defined(TOMEWISE_X86_KERNELS)
TOMEWISE_TARGET("avx2")
void ExchangePassesAvx2(std::int32_t* words, std::int32_t n, std::int32_t originBits) {
    ExchangePasses<std::int32_t, Int32x8>(words, n, originBits);
}
TOMEWISE_TARGET("avx2")
void ExchangePassesAvx2(std::int64_t* words, std::int32_t n, std::int64_t originBits) {
    ExchangePasses<std::int64_t, Int64x4>(words, n, originBits);
}
#endif

// Runs the exchange sort on the ranks of slots 1 .. n and writes, for every
// slot, the slot its book came from.
template <typename Word>
void SimulateExchanges(const std::vector<std::int32_t>& ranks, std::int32_t n, int originWidth,
                       std::vector<std::int32_t>& origin) {
    std::vector<Word> words(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        words[static_cast<std::size_t>(i)] =
            (static_cast<Word>(ranks[static_cast<std::size_t>(i)]) << originWidth) | static_cast<Word>(i);
    }
    const Word originBits = static_cast<Word>((Word{1} << originWidth) - 1);
#if defined(TOMEWISE_X86_KERNELS)
    if (CodePathAllows(CodePath::Avx2)) {
        ExchangePassesAvx2(words.data(), n, originBits);
    } else {
        ExchangePassesPlain(words.data(), n, originBits);
    }
#else
    ExchangePassesPlain(words.data(), n, originBits);
#endif
    for (std::int32_t i = 1; i <= n; ++i) {
        origin[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(words[static_cast<std::size_t>(i)] & originBits);
    }
}

// The diminishing-gap exchange sort of books[1 .. bookCount]: for each gap
// n/2, n/4, ... 1, passes over the slots exchange each pair (i, i + gap) that
// is out of order, repeated until a pass exchanges nothing. Returns the slot
// where the book of `followed` ends (`followed` itself when it is no book).
//
// When every key differs, any sort gives the one ascending order, and the
// exchanges end there too. Otherwise the exchanges are made on the keys' ranks
// (which compare as the keys do, so they are exactly the exchanges the records
// would see and books with equal keys end in the same slots). Either way the
// records are moved once, at the end.
std::int32_t GapExchangeSort(Catalogue& catalogue, int key, std::int32_t followed) {
    // Slots past the end of the array are never touched, whatever bookCount says.
    const std::int32_t n =
        std::min<std::int32_t>(catalogue.bookCount, static_cast<std::int32_t>(catalogue.books.size()) - 1);
    // Other keys find no pair out of order.
    if (n < 2 || key < kSortById || key > kSortByYear) {
        return followed;
    }
    RankedKeys ranked = RankKeys(catalogue.books, n, key);
    // origin[i]: the slot that the book now in slot i came from.
    std::vector<std::int32_t> origin(static_cast<std::size_t>(n) + 1);
    if (ranked.distinct == n) {
        std::copy(ranked.sortedSlots.begin(), ranked.sortedSlots.end(), origin.begin() + 1);
    } else {
        ranked.sortedSlots = {};
        const auto originWidth = static_cast<int>(std::bit_width(static_cast<std::uint32_t>(n)));
        const auto rankWidth =
            static_cast<int>(std::bit_width(static_cast<std::uint32_t>(ranked.distinct - 1)));
        if (originWidth + rankWidth <= 31) {
            SimulateExchanges<std::int32_t>(ranked.ranks, n, originWidth, origin);
        } else {
            SimulateExchanges<std::int64_t>(ranked.ranks, n, originWidth, origin);
        }
    }
    std::int32_t ended = followed;
    if (followed >= 1 && followed <= n) {
        ended =
            static_cast<std::int32_t>(std::find(origin.begin() + 1, origin.end(), followed) - origin.begin());
    }
    if (!PortableCodeForced()) {
        MoveToSlots(catalogue.books, origin);
    } else {
        MoveToSlotsOneWalk(catalogue.books, origin);
    }
    return ended;
}

}  // namespace

bool NeedSwap(const Catalogue& catalogue, int key, std::int32_t a, std::int32_t b) {
    return KeyGreater(catalogue.books[static_cast<std::size_t>(a)],
                      catalogue.books[static_cast<std::size_t>(b)], key);
}

void SortBase(Catalogue& catalogue, int key) { GapExchangeSort(catalogue, key, 0); }

std::int32_t SortBaseFollowing(Catalogue& catalogue, int key, std::int32_t slot) {
    return GapExchangeSort(catalogue, key, slot);
}

}  // namespace tomewise
