#include "ops/ordering.h"

#include <algorithm>
#include <string_view>
#include <utility>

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

// Diminishing-gap exchange sort of books[1 .. bookCount]: for each gap n/2,
// n/4, ... 1, passes over the slots exchange each pair (i, i + gap) that is
// out of order, repeated until a pass exchanges nothing. `onExchange(i, j)`
// hears of every exchange.
template <typename OnExchange>
void GapExchangeSort(Catalogue& catalogue, int key, OnExchange onExchange) {
    // Slots past the end of the array are never touched, whatever bookCount says.
    const std::int32_t n =
        std::min<std::int32_t>(catalogue.bookCount, static_cast<std::int32_t>(catalogue.books.size()) - 1);
    std::vector<cBook>& books = catalogue.books;
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        bool swapped;
        do {
            swapped = false;
            for (std::int32_t i = 1; i <= n - gap; ++i) {
                if (KeyGreater(books[i], books[i + gap], key)) {
                    std::swap(books[i], books[i + gap]);
                    onExchange(i, i + gap);
                    swapped = true;
                }
            }
        } while (swapped);
    }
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
