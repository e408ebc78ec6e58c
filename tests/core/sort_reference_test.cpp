// SortBase against the exchange sort written out plainly over whole records,
// on catalogues large enough for every gap to matter and with many equal
// keys: the books must end in exactly the same slots.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ops/ordering.h"

namespace tomewise {
namespace {

bool PlainKeyGreater(const cBook& a, const cBook& b, int key) {
    auto textGreater = [](const std::string& x, const std::string& y) {
        const std::size_t common = std::min(x.size(), y.size());
        const int order = std::memcmp(x.data(), y.data(), common);  // memcmp compares unsigned bytes
        return order > 0 || (order == 0 && x.size() > y.size());
    };
    switch (key) {
        case kSortById:
            return a.ID > b.ID;
        case kSortByAuthor:
            return textGreater(a.AVTOR, b.AVTOR);
        case kSortByTitle:
            return textGreater(a.NAME, b.NAME);
        case kSortByYear:
            return a.GOD > b.GOD;
        default:
            return false;
    }
}

// The diminishing-gap exchange sort on the records themselves, following the
// book that starts in `followed`.
std::int32_t PlainSort(std::vector<cBook>& books, std::int32_t n, int key, std::int32_t followed) {
    for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (std::int32_t i = 1; i <= n - gap; ++i) {
                if (PlainKeyGreater(books[i], books[i + gap], key)) {
                    std::swap(books[i], books[i + gap]);
                    if (followed == i) {
                        followed = i + gap;
                    } else if (followed == i + gap) {
                        followed = i;
                    }
                    swapped = true;
                }
            }
        }
    }
    return followed;
}

// Few distinct values per key, texts that are prefixes of one another and
// bytes on both sides of 0x80; POLKA.NAME tells every book apart.
Catalogue RandomCatalogue(std::int32_t n, std::mt19937& random) {
    const std::vector<std::string> texts = {
        "",         "a",     "ab",  "abc", "B", "Z",  "\xC0", "\xC0\xE1", "\xA8\xE6", "\xFF",
        "\xFF\xFF", "\xE0 ", "a b", "ab ", "1", "10", "2",    "\xB8",     "\x80",     "Smith J.",
    };
    std::uniform_int_distribution<std::size_t> text(0, texts.size() - 1);
    std::uniform_int_distribution<std::int32_t> id(-3, n / 4);
    std::uniform_int_distribution<std::int32_t> year(1900, 1915);
    Catalogue catalogue;
    catalogue.bookCount = n;
    catalogue.books.assign(static_cast<std::size_t>(n) + 2, cBook{});
    for (std::int32_t i = 1; i <= n; ++i) {
        cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        book.ID = id(random);
        book.AVTOR = texts[text(random)];
        book.NAME = texts[text(random)] + texts[text(random)];
        book.GOD = year(random);
        book.JANR = {i % 20, "genre"};
        book.POLKA = {i % 10, "book " + std::to_string(i)};
    }
    return catalogue;
}

std::string Describe(const cBook& book) {
    return std::to_string(book.ID) + "|" + book.AVTOR + "|" + book.NAME + "|" + std::to_string(book.GOD) +
           "|" + std::to_string(book.JANR.ID) + "|" + book.JANR.NAME + "|" + std::to_string(book.POLKA.ID) +
           "|" + book.POLKA.NAME;
}

TEST(SortBaseReferenceTest, EndsInTheSameSlotsAsThePlainExchangeSort) {
    std::mt19937 random(4242);
    for (std::int32_t n : {2000, 3001, 4096}) {
        for (int key : {kSortById, kSortByAuthor, kSortByTitle, kSortByYear, 0, 7}) {
            const Catalogue original = RandomCatalogue(n, random);
            Catalogue sorted = original;
            SortBase(sorted, key);
            std::vector<cBook> expected = original.books;
            PlainSort(expected, n, key, 0);
            ASSERT_EQ(sorted.books.size(), expected.size());
            for (std::size_t slot = 0; slot < expected.size(); ++slot) {
                ASSERT_EQ(Describe(sorted.books[slot]), Describe(expected[slot]))
                    << "n " << n << ", key " << key << ", slot " << slot;
            }
            EXPECT_EQ(sorted.bookCount, n);
        }
    }
}

TEST(SortBaseReferenceTest, FollowsABookThroughTheSameExchanges) {
    std::mt19937 random(977);
    const std::int32_t n = 2500;
    std::uniform_int_distribution<std::int32_t> slot(1, n);
    for (int key : {kSortById, kSortByAuthor, kSortByTitle, kSortByYear}) {
        const Catalogue original = RandomCatalogue(n, random);
        std::vector<std::int32_t> followed = {1, n, 0, n + 1, -5};
        for (int k = 0; k < 8; ++k) followed.push_back(slot(random));
        for (std::int32_t start : followed) {
            Catalogue sorted = original;
            const std::int32_t end = SortBaseFollowing(sorted, key, start);
            std::vector<cBook> expected = original.books;
            const std::int32_t expectedEnd = PlainSort(expected, n, key, start);
            EXPECT_EQ(end, expectedEnd) << "key " << key << ", from slot " << start;
            if (start >= 1 && start <= n) {
                EXPECT_EQ(Describe(sorted.books[static_cast<std::size_t>(end)]),
                          Describe(original.books[static_cast<std::size_t>(start)]));
            }
        }
    }
}

}  // namespace
}  // namespace tomewise
