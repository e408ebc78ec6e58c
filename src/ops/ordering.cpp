#include "ops/ordering.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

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

// The key of the books in slots 1 .. n as integers that compare as the keys
// do: ID and year as they are, a text as its rank among the distinct texts
// (equal texts share a rank). Slot 0 is unused.
std::vector<std::int32_t> KeyRanks(const std::vector<cBook>& books, std::int32_t n, int key) {
    std::vector<std::int32_t> ranks(static_cast<std::size_t>(n) + 1);
    if (key == kSortById || key == kSortByYear) {
        for (std::int32_t i = 1; i <= n; ++i) {
            const cBook& book = books[static_cast<std::size_t>(i)];
            ranks[static_cast<std::size_t>(i)] = key == kSortById ? book.ID : book.GOD;
        }
        return ranks;
    }
    auto text = [&books, key](std::int32_t slot) -> std::string_view {
        const cBook& book = books[static_cast<std::size_t>(slot)];
        return key == kSortByAuthor ? book.AVTOR : book.NAME;
    };
    std::vector<std::int32_t> slots(static_cast<std::size_t>(n));
    std::iota(slots.begin(), slots.end(), 1);
    std::sort(slots.begin(), slots.end(),
              [&text](std::int32_t a, std::int32_t b) { return text(a) < text(b); });
    std::int32_t rank = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (k > 0 && text(slots[k]) != text(slots[k - 1])) {
            ++rank;
        }
        ranks[static_cast<std::size_t>(slots[k])] = rank;
    }
    return ranks;
}

// Puts the book of slot origin[i] into slot i for every i, following each
// cycle of the permutation with one record held aside. Records are moved,
// never copied.
void MoveToSlots(std::vector<cBook>& books, std::vector<std::int32_t>& origin) {
    for (std::int32_t start = 1; start < static_cast<std::int32_t>(origin.size()); ++start) {
        if (origin[static_cast<std::size_t>(start)] == start) {
            continue;
        }
        cBook held = std::move(books[static_cast<std::size_t>(start)]);
        std::int32_t slot = start;
        while (origin[static_cast<std::size_t>(slot)] != start) {
            const std::int32_t from = origin[static_cast<std::size_t>(slot)];
            books[static_cast<std::size_t>(slot)] = std::move(books[static_cast<std::size_t>(from)]);
            origin[static_cast<std::size_t>(slot)] = slot;
            slot = from;
        }
        books[static_cast<std::size_t>(slot)] = std::move(held);
        origin[static_cast<std::size_t>(slot)] = slot;
    }
}

// Diminishing-gap exchange sort of books[1 .. bookCount]: for each gap n/2,
// n/4, ... 1, passes over the slots exchange each pair (i, i + gap) that is
// out of order, repeated until a pass exchanges nothing. `onExchange(i, j)`
// hears of every exchange.
//
// The exchanges run on integer ranks of the key and on a permutation of the
// slots; the records are moved once at the end. Since the ranks compare as
// the keys do, these are exactly the exchanges the records would see, and
// books with equal keys end in the same slots.
template <typename OnExchange>
void GapExchangeSort(Catalogue& catalogue, int key, OnExchange onExchange) {
    // Slots past the end of the array are never touched, whatever bookCount says.
    const std::int32_t n =
        std::min<std::int32_t>(catalogue.bookCount, static_cast<std::int32_t>(catalogue.books.size()) - 1);
    // Other keys find no pair out of order.
    if (n < 2 || key < kSortById || key > kSortByYear) {
        return;
    }
    std::vector<std::int32_t> ranks = KeyRanks(catalogue.books, n, key);
    // origin[i]: the slot that the book now in slot i came from.
    std::vector<std::int32_t> origin(static_cast<std::size_t>(n) + 1);
    std::iota(origin.begin(), origin.end(), 0);
    std::int32_t* rank = ranks.data();
    std::int32_t* from = origin.data();
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        bool swapped;
        do {
            swapped = false;
            for (std::int32_t i = 1; i <= n - gap; ++i) {
                if (rank[i] > rank[i + gap]) {
                    std::swap(rank[i], rank[i + gap]);
                    std::swap(from[i], from[i + gap]);
                    onExchange(i, i + gap);
                    swapped = true;
                }
            }
        } while (swapped);
    }
    MoveToSlots(catalogue.books, origin);
}

}  // namespace

bool NeedSwap(const Catalogue& catalogue, int key, std::int32_t a, std::int32_t b) {
    return KeyGreater(catalogue.books[static_cast<std::size_t>(a)],
                      catalogue.books[static_cast<std::size_t>(b)], key);
}

void SortBase(Catalogue& catalogue, int key) {
    GapExchangeSort(catalogue, key, [](std::int32_t, std::int32_t) {});
}

std::int32_t SortBaseFollowing(Catalogue& catalogue, int key, std::int32_t slot) {
    std::int32_t followed = slot;
    GapExchangeSort(catalogue, key, [&followed](std::int32_t a, std::int32_t b) {
        if (followed == a) {
            followed = b;
        } else if (followed == b) {
            followed = a;
        }
    });
    return followed;
}

}  // namespace tomewise
