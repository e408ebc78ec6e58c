// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// SortBase against the exchange sort written out plainly over whole records,
// on catalogues large enough for every gap to matter and with many equal
// keys: the books must end in exactly the same slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ops/ordering.h"
#include "plain_exchange_sort.h"
#include "store/code_paths.h"

namespace tomewise {
namespace {

using namespace std::string_literals;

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

// On the widest exchange passes and on their portable twins alike.
class SortBaseReferenceCodeTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { ForcePortableCode(GetParam()); }
    void TearDown() override { ForcePortableCode(false); }
};

TEST_P(SortBaseReferenceCodeTest, EndsInTheSameSlotsAsThePlainExchangeSort) {
    std::mt19937 random(4242);
    for (std::int32_t n : {2000, 3001, 4096}) {
        for (int key : {kSortById, kSortByAuthor, kSortByTitle, kSortByYear, 0, 7}) {
            const Catalogue original = RandomCatalogue(n, random);
            Catalogue sorted = original;
            SortBase(sorted, key);
            std::vector<cBook> expected = original.books;
            testing::PlainSortBooks(expected, n, key);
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
            const std::vector<std::int32_t> moved = testing::PlainSortBooks(expected, n, key);
            const std::int32_t expectedEnd =
                start >= 1 && start <= n ? moved[static_cast<std::size_t>(start)] : start;
            EXPECT_EQ(end, expectedEnd) << "key " << key << ", from slot " << start;
            if (start >= 1 && start <= n) {
                EXPECT_EQ(Describe(sorted.books[static_cast<std::size_t>(end)]),
                          Describe(original.books[static_cast<std::size_t>(start)]));
            }
        }
    }
}

// Keys that all differ (where any sort gives the one order), texts that
// differ only past their first eight bytes or by a zero byte, and so many
// distinct keys beside so many equal ones that a key's rank and a book's
// place among its equals take all 32 bits of a word, or more: the books
// still end where the plain exchanges put them.
TEST_P(SortBaseReferenceCodeTest, DistinctAndNearlyDistinctKeys) {
    struct Case {
        const char* what;
        std::int32_t n;
        int key;
        int duplicateEvery;       // 0: every key differs
        std::int32_t step;        // between neighbouring values
        std::int32_t shared = 0;  // this many books at the end share one value
        bool alike = false;       // texts alike for forty bytes, pairs differing only by a zero at the end
    };
    const Case cases[] = {
        {"distinct numbers", 3001, kSortById, 0, 3},
        {"distinct numbers far apart", 3001, kSortById, 0, 100003},
        {"numbers far apart, a few equal", 3001, kSortById, 40, 100003},
        {"distinct texts", 3001, kSortByAuthor, 0, 3},
        {"texts with a few equal", 3001, kSortByTitle, 50, 3},
        {"texts alike far into them", 3001, kSortByAuthor, 50, 1, 0, true},
        {"numbers with a few equal", 40000, kSortById, 97, 3},
        // 65 537 ranks (17 bits) and 20 001 books of one key (15 bits).
        {"ranks and places in all 32 bits", 65536 + 20000, kSortById, 0, 3, 20000},
        // 17 bits and 17 bits.
        {"ranks and places past 32 bits", 65536 + 70000, kSortById, 0, 3, 70000},
    };
    std::mt19937 random(1251);
    for (const Case& c : cases) {
        std::vector<std::int32_t> values(static_cast<std::size_t>(c.n));
        for (std::int32_t i = 0; i < c.n; ++i) values[static_cast<std::size_t>(i)] = i * c.step - 5000;
        for (std::int32_t i = c.n - c.shared; i < c.n; ++i) values[static_cast<std::size_t>(i)] = -7;
        std::shuffle(values.begin(), values.end(), random);
        if (c.duplicateEvery > 0) {
            for (std::int32_t i = c.duplicateEvery; i < c.n; i += c.duplicateEvery) {
                values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i - c.duplicateEvery)];
            }
        }
        Catalogue catalogue;
        catalogue.bookCount = c.n;
        catalogue.books.assign(static_cast<std::size_t>(c.n) + 2, cBook{});
        for (std::int32_t i = 1; i <= c.n; ++i) {
            cBook& book = catalogue.books[static_cast<std::size_t>(i)];
            const std::int32_t value = values[static_cast<std::size_t>(i - 1)];
            book.ID = value;
            book.GOD = i;  // tells the books apart
            // One long common start, then the value's digits; every third text
            // carries a zero byte, which must order like any other byte.
            std::string text = "Smith J. " + std::to_string(value);
            if (value % 3 == 0) text.insert(9, 1, '\0');
            if (c.alike) {
                text = std::string(40, 'x') + std::to_string(value / 2) + (value % 2 != 0 ? "\0"s : ""s);
            }
            if (c.key == kSortByAuthor) book.AVTOR = text;
            if (c.key == kSortByTitle) book.NAME = text;
        }
        std::vector<cBook> expected = catalogue.books;
        if (c.key == kSortById) {
            // The plain sort of bare numbers, for the large case.
            std::vector<std::int32_t> ids(static_cast<std::size_t>(c.n) + 1);
            for (std::int32_t i = 1; i <= c.n; ++i)
                ids[static_cast<std::size_t>(i)] = expected[static_cast<std::size_t>(i)].ID;
            const std::vector<std::int32_t> moved =
                testing::PlainExchangeSort(ids, c.n, std::greater<std::int32_t>());
            for (std::int32_t from = 1; from <= c.n; ++from) {
                expected[static_cast<std::size_t>(moved[static_cast<std::size_t>(from)])] =
                    catalogue.books[static_cast<std::size_t>(from)];
            }
        } else {
            testing::PlainSortBooks(expected, c.n, c.key);
        }
        SortBase(catalogue, c.key);
        for (std::int32_t slot = 1; slot <= c.n; ++slot) {
            ASSERT_EQ(Describe(catalogue.books[static_cast<std::size_t>(slot)]),
                      Describe(expected[static_cast<std::size_t>(slot)]))
                << c.what << ", slot " << slot;
        }
    }
}

// Many catalogues of a few equal numbers, in the sizes where the passes of
// a gap run a block behind one another: each pass must see the slots just
// as the pass before it left them, exchange for exchange.
TEST_P(SortBaseReferenceCodeTest, PassesThatRunSideBySideMakeTheSameExchanges) {
    std::mt19937 random(866);
    std::uniform_int_distribution<std::int32_t> size(600, 2600);
    std::uniform_int_distribution<std::int32_t> value(0, 12);
    for (int round = 0; round < 300; ++round) {
        const std::int32_t n = size(random);
        Catalogue catalogue;
        catalogue.bookCount = n;
        catalogue.books.assign(static_cast<std::size_t>(n) + 2, cBook{});
        std::vector<std::int32_t> ids(static_cast<std::size_t>(n) + 1);
        for (std::int32_t i = 1; i <= n; ++i) {
            cBook& book = catalogue.books[static_cast<std::size_t>(i)];
            book.ID = value(random);
            book.GOD = i;  // the slot it came from
            ids[static_cast<std::size_t>(i)] = book.ID;
        }
        const std::vector<std::int32_t> moved =
            testing::PlainExchangeSort(ids, n, std::greater<std::int32_t>());
        SortBase(catalogue, kSortById);
        for (std::int32_t from = 1; from <= n; ++from) {
            ASSERT_EQ(catalogue.books[static_cast<std::size_t>(moved[static_cast<std::size_t>(from)])].GOD,
                      from)
                << "round " << round << ", " << n << " books, the book from slot " << from;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodePaths, SortBaseReferenceCodeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Portable" : "Widest";
                         });

}  // namespace
}  // namespace tomewise
