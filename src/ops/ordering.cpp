// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The sort of the books: the keys ranked, the exchange passes simulated on the ranks, records moved.
#include "ops/ordering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <type_traits>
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

// The books of slots 1 .. n in ascending order of the key, and the key of
// each place in that order as a compact rank: 0 for the smallest key, equal
// keys sharing a rank. Both are indexed by the place, so they are written and
// read in order.
struct RankedKeys {
    std::vector<std::int32_t> sortedSlots;  // n slots, books with equal keys side by side
    std::vector<std::int32_t> rankAt;       // rankAt[place], the rank of sortedSlots[place]
    std::int32_t distinct = 0;              // the number of distinct keys
    std::int32_t largestGroup = 0;          // the most books that share one key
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
    result.rankAt.resize(entries.size());
    std::int32_t rank = -1;
    std::size_t groupStart = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k == 0 || !same(entries[k - 1], entries[k])) {
            ++rank;
            groupStart = k;
        }
        result.sortedSlots[k] = entries[k].slot;
        result.rankAt[k] = rank;
        result.largestGroup = std::max(result.largestGroup, static_cast<std::int32_t>(k - groupStart + 1));
    }
    result.distinct = rank + 1;
    return result;
}

RankedKeys RankNumbers(const std::vector<cBook>& books, std::int32_t n, int key) {
    struct Entry {
        std::int32_t value;
        std::int32_t slot;
    };
    // The numbers read from the records once, into an array twenty times
    // smaller than theirs, which the passes below go through.
    std::vector<std::int32_t> values(static_cast<std::size_t>(n) + 1);
    for (std::int32_t slot = 1; slot <= n; ++slot) {
        const cBook& book = books[static_cast<std::size_t>(slot)];
        values[static_cast<std::size_t>(slot)] = key == kSortById ? book.ID : book.GOD;
    }
    auto value = [&values](std::int32_t slot) { return values[static_cast<std::size_t>(slot)]; };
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

// A text's entry: sixteen of its bytes, from `depth` on, as two numbers that
// order as the bytes do (missing bytes count as zero), which decide most
// comparisons without reaching the text itself.
struct TextEntry {
    std::uint64_t head;
    std::uint64_t next;
    const char* data;
    std::uint32_t size;
    std::int32_t slot;
    // Byte `position` (0 .. 15) of the sixteen.
    [[nodiscard]] unsigned Byte(int position) const {
        const std::uint64_t half = position < 8 ? head : next;
        return static_cast<unsigned>(half >> (56 - 8 * (position % 8))) & 0xFFU;
    }
    void Load(std::size_t depth) {
        const std::string_view text(data, size);
        head = TextPrefix(text, depth);
        next = TextPrefix(text, depth + 8);
    }
};

// The text sort: entries in order of their texts, and where each new text
// begins (a text equal to the one before it begins nothing).
struct SortedTexts {
    std::vector<TextEntry> entries;
    std::vector<std::uint8_t> begins;  // begins[k]: entries[k] differs from entries[k - 1]
};

// The entries of `range` hold the same bytes before `depth` + `position`
// (missing bytes counting as zero). Texts that hold the same bytes all
// through differ only in length, the shorter first.
void SortByLength(SortedTexts& sorted, std::size_t from, std::size_t to) {
    auto begin = sorted.entries.begin();
    std::sort(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(to),
              [](const TextEntry& a, const TextEntry& b) { return a.size < b.size; });
    for (std::size_t k = from; k < to; ++k) {
        sorted.begins[k] = k == from || sorted.entries[k].size != sorted.entries[k - 1].size ? 1 : 0;
    }
}

// Sorts entries[from, to), which hold the same bytes before depth +
// position, one byte at a time in place (an American flag sort); ranges of
// a few hundred go to std::sort on the sixteen bytes at hand. Past those sixteen
// bytes the next sixteen are read from each text once, so that no
// comparison has to reach the texts, which lie far apart in memory.
void SortTexts(SortedTexts& sorted, std::size_t from, std::size_t to, int position, std::size_t depth) {
    std::vector<TextEntry>& entries = sorted.entries;
    if (to - from == 1) {
        sorted.begins[from] = 1;
        return;
    }
    if (position == 16) {
        depth += 16;
        position = 0;
        bool bytesLeft = false;
        for (std::size_t k = from; k < to; ++k) {
            entries[k].Load(depth);
            bytesLeft = bytesLeft || entries[k].size > depth;
        }
        if (!bytesLeft) {
            SortByLength(sorted, from, to);
            return;
        }
    }
    constexpr std::size_t kSmall = 512;
    if (to - from <= kSmall) {
        const auto less = [](const TextEntry& a, const TextEntry& b) {
            return a.head < b.head || (a.head == b.head && a.next < b.next);
        };
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(from),
                  entries.begin() + static_cast<std::ptrdiff_t>(to), less);
        for (std::size_t run = from; run < to;) {
            std::size_t end = run + 1;
            while (end < to && entries[end].head == entries[run].head &&
                   entries[end].next == entries[run].next) {
                ++end;
            }
            SortTexts(sorted, run, end, 16, depth);
            run = end;
        }
        return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t k = from; k < to; ++k) ++start[entries[k].Byte(position) + 1];
    // Texts that start alike (a common first word) share the byte: on to the next.
    if (start[entries[from].Byte(position) + 1] == to - from) {
        SortTexts(sorted, from, to, position + 1, depth);
        return;
    }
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
        if (start[byte + 1] > start[byte]) {
            SortTexts(sorted, start[byte], start[byte + 1], position + 1, depth);
        }
    }
}

RankedKeys RankTexts(const std::vector<cBook>& books, std::int32_t n, int key) {
    const auto count = static_cast<std::size_t>(n);
    SortedTexts sorted;
    sorted.entries.resize(count);
    sorted.begins.resize(count);
    for (std::int32_t i = 1; i <= n; ++i) {
        const cBook& book = books[static_cast<std::size_t>(i)];
        const std::string_view text = key == kSortByAuthor ? book.AVTOR : book.NAME;
        TextEntry& entry = sorted.entries[static_cast<std::size_t>(i - 1)];
        entry = {0, 0, text.data(), static_cast<std::uint32_t>(text.size()), i};
        entry.Load(0);
    }
    SortTexts(sorted, 0, count, 0, 0);
    RankedKeys result;
    result.sortedSlots.resize(count);
    result.rankAt.resize(count);
    std::int32_t rank = -1;
    std::size_t groupStart = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (sorted.begins[k] != 0) {
            ++rank;
            groupStart = k;
        }
        result.sortedSlots[k] = sorted.entries[k].slot;
        result.rankAt[k] = rank;
        result.largestGroup = std::max(result.largestGroup, static_cast<std::int32_t>(k - groupStart + 1));
    }
    result.distinct = rank + 1;
    return result;
}

RankedKeys RankKeys(const std::vector<cBook>& books, std::int32_t n, int key) {
    return key == kSortById || key == kSortByYear ? RankNumbers(books, n, key) : RankTexts(books, n, key);
}

// ---- the exchange passes
//
// Each slot holds one word: its book's rank in the high bits and, in the low
// bits, the book's place among the books of the same rank, so one exchange
// moves both and the words stay as small as they can be: 32 bits for most
// catalogues, where a book's slot beside its rank took 64 bits from a million
// books on, twice the memory for every pass. A word must come after
// another when its rank is greater, that is when it is greater than the
// other with all low bits set. 32-bit words are stored with their top bit
// flipped, so that signed comparisons order them as unsigned numbers; 64-bit
// words are never that wide.

// The steps [first, end) of one pass with one gap: step i exchanges the
// pair (i, i + gap) when it is out of order. True when one did.
template <typename Word>
bool ScalarSteps(Word* words, std::int32_t first, std::int32_t end, std::int32_t gap, Word placeBits) {
    bool swapped = false;
    for (std::int32_t i = first; i < end; ++i) {
        const Word a = words[i];
        const Word b = words[i + gap];
        if (a > (b | placeBits)) {
            words[i] = b;
            words[i + gap] = a;
            swapped = true;
        }
    }
    return swapped;
}

// The same steps a vector of slots at a time. With a gap at least as wide as
// the vector, the slots one vector step reads are written by no other pair
// of that step, and each later step reads only what earlier steps left, so
// the steps make exactly the exchanges of the scalar ones.
template <typename Word, typename Vector>
TOMEWISE_ALWAYS_INLINE bool Steps(Word* words, std::int32_t first, std::int32_t end, std::int32_t gap,
                                  Word placeBits) {
    constexpr std::int32_t kLanes = sizeof(Vector) / sizeof(Word);
    if (gap < kLanes) {
        return ScalarSteps(words, first, end, gap, placeBits);
    }
    const Vector bits = Vector{} + placeBits;
    Vector exchanged{};
    std::int32_t i = first;
    for (; i + kLanes <= end; i += kLanes) {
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
    // The steps left over at the end, one at a time.
    bool swapped = ScalarSteps(words, i, end, gap, placeBits);
    for (std::int32_t lane = 0; lane < kLanes; ++lane) swapped = swapped || exchanged[lane] != 0;
    return swapped;
}

// The passes of one gap, repeated until one exchanges nothing, sort each
// chain of slots i, i + gap, i + 2 gap, ... on its own, exchanging only
// neighbours in the chain that are out of order: a bubble sort of each
// chain, which never puts one of two equal keys past the other. Their result
// is therefore each chain sorted stably, which an insertion sort of the
// chains gives as well. The passes cost a pass over all slots for every step
// the farthest book moves, the insertion sort one step for each slot a book
// moves; for the small gaps at the end, where books move far and the passes
// are many, insertion is the cheaper. (A vector pass with a gap below two
// vectors also reads what its last steps have just written.)
template <typename Word>
void InsertionByChains(Word* words, std::int32_t n, std::int32_t gap, Word placeBits) {
    for (std::int32_t i = 1 + gap; i <= n; ++i) {
        const Word word = words[i];
        std::int32_t hole = i;
        while (hole > gap && words[hole - gap] > (word | placeBits)) {
            words[hole] = words[hole - gap];
            hole -= gap;
        }
        words[hole] = word;
    }
}

// Over millions of books the passes go to memory and back hundreds of times
// (about 700 passes at five million books), so several passes of one gap
// run in one sweep, each a block of steps behind the one before: step i of a
// pass runs once the pass before has made its step i + gap, the last of its
// steps that reads or writes a slot step i touches. Each pass then sees
// exactly what it would see alone, while the slots between the first pass
// of the sweep and the last stay in the cache. A pass that exchanges nothing
// leaves the words as it found them, so the passes after it exchange nothing
// either: running them ahead of knowing that changes nothing, and the gap is
// done when a pass ends without an exchange.
constexpr std::size_t kSweepBytes = std::size_t{4} << 20;  // the slots a sweep's passes span at most
constexpr int kMostPasses = 16;                            // passes in one sweep

template <typename Word, typename Vector>
TOMEWISE_ALWAYS_INLINE void OneGap(Word* words, std::int32_t n, std::int32_t gap, Word placeBits,
                                   bool sweeps) {
    const std::int32_t end = n - gap + 1;                                    // steps 1 .. n - gap
    const std::int32_t block = std::clamp<std::int32_t>(n / 32, 256, 4096);  // steps a pass takes at once
    constexpr auto kSweepWords = static_cast<std::int64_t>(kSweepBytes / sizeof(Word));
    const auto passes = static_cast<std::size_t>(
        std::clamp<std::int64_t>(kSweepWords / (std::int64_t{gap} + block), 1, kMostPasses));
    if (!sweeps || passes == 1) {
        while (Steps<Word, Vector>(words, 1, end, gap, placeBits)) {
        }
        return;
    }
    for (;;) {
        // next[p]: the first step pass p has not made yet.
        std::array<std::int32_t, kMostPasses> next{};
        std::array<bool, kMostPasses> swapped{};
        next.fill(1);
        while (next[passes - 1] < end) {
            for (std::size_t p = 0; p < passes; ++p) {
                std::int32_t limit = end;
                if (p == 0) {
                    limit = std::min(next[0] + block, end);
                } else if (next[p - 1] < end) {
                    limit = std::min(next[p - 1] - gap, end);
                }
                if (limit > next[p]) {
                    swapped[p] = Steps<Word, Vector>(words, next[p], limit, gap, placeBits) || swapped[p];
                    next[p] = limit;
                }
                if (next[p] == end && !swapped[p]) {
                    return;  // a whole pass without an exchange
                }
            }
        }
    }
}

template <typename Word, typename Vector>
TOMEWISE_ALWAYS_INLINE void ExchangePasses(Word* words, std::int32_t n, Word placeBits) {
    constexpr std::int32_t kLanes = sizeof(Vector) / sizeof(Word);
    // The portable code makes every pass on its own, as the sort is written.
    const bool portable = PortableCodeForced();
    const std::int32_t insertBelow = portable ? 0 : 8 * kLanes;
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        if (gap < insertBelow) {
            InsertionByChains(words, n, gap, placeBits);
        } else {
            OneGap<Word, Vector>(words, n, gap, placeBits, !portable);
        }
    }
}

void ExchangePassesPlain(std::int32_t* words, std::int32_t n, std::int32_t placeBits) {
    ExchangePasses<std::int32_t, Int32x4>(words, n, placeBits);
}
void ExchangePassesPlain(std::int64_t* words, std::int32_t n, std::int64_t placeBits) {
    ExchangePasses<std::int64_t, Int64x2>(words, n, placeBits);
}

#if defined(TOMEWISE_X86_KERNELS)
TOMEWISE_TARGET("avx2")
void ExchangePassesAvx2(std::int32_t* words, std::int32_t n, std::int32_t placeBits) {
    ExchangePasses<std::int32_t, Int32x8>(words, n, placeBits);
}
TOMEWISE_TARGET("avx2")
void ExchangePassesAvx2(std::int64_t* words, std::int32_t n, std::int64_t placeBits) {
    ExchangePasses<std::int64_t, Int64x4>(words, n, placeBits);
}
#endif

// Runs the exchange sort on the ranks of slots 1 .. n and writes, for every
// slot, the slot its book came from. `placeWidth` low bits of a word hold the
// book's place within its group of equal keys; `flip` is the top bit of
// 32-bit words.
template <typename Word>
void SimulateExchanges(RankedKeys& ranked, std::int32_t n, int placeWidth, Word flip,
                       std::vector<std::int32_t>& origin) {
    std::vector<Word> words(static_cast<std::size_t>(n) + 1);
    const auto count = static_cast<std::size_t>(n);
    std::size_t groupStart = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && ranked.rankAt[k] != ranked.rankAt[k - 1]) groupStart = k;
        words[static_cast<std::size_t>(ranked.sortedSlots[k])] =
            static_cast<Word>((static_cast<Word>(ranked.rankAt[k]) << placeWidth) |
                              static_cast<Word>(k - groupStart)) ^
            flip;
    }
    ranked.rankAt = {};
    const Word placeBits = static_cast<Word>((Word{1} << placeWidth) - 1);
#if defined(TOMEWISE_X86_KERNELS)
    if (CodePathAllows(CodePath::Avx2)) {
        ExchangePassesAvx2(words.data(), n, placeBits);
    } else {
        ExchangePassesPlain(words.data(), n, placeBits);
    }
#else
    ExchangePassesPlain(words.data(), n, placeBits);
#endif
    // The words now rise with their ranks, so each group of equal keys
    // fills the same places as in sortedSlots: a book's place within its
    // group leads back to its slot.
    groupStart = 0;
    Word groupRank = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Word word = words[k + 1] ^ flip;
        const Word rank = static_cast<Word>(static_cast<std::make_unsigned_t<Word>>(word) >> placeWidth);
        if (k == 0 || rank != groupRank) {
            groupStart = k;
            groupRank = rank;
        }
        origin[k + 1] = ranked.sortedSlots[groupStart + static_cast<std::size_t>(word & placeBits)];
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
        const auto placeWidth =
            static_cast<int>(std::bit_width(static_cast<std::uint32_t>(ranked.largestGroup - 1)));
        const auto rankWidth =
            static_cast<int>(std::bit_width(static_cast<std::uint32_t>(ranked.distinct - 1)));
        if (placeWidth + rankWidth <= 32) {
            SimulateExchanges<std::int32_t>(ranked, n, placeWidth, std::numeric_limits<std::int32_t>::min(),
                                            origin);
        } else {
            SimulateExchanges<std::int64_t>(ranked, n, placeWidth, 0, origin);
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
