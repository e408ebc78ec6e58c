// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ops/ordering.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "plain_exchange_sort.h"

namespace tomewise {
namespace {

// Checks SortBase, NeedSwap and SortBaseFollowing on catalogues built in memory, without files.
// The books are laid out in the slots the sorts work on: slot 0 is a blank, the books fill slots 1
// to bookCount, and one blank spare follows, so three books make a vector of five. Simple cases
// compare the authors in slot order after a sort. Where keys repeat, a plain exchange sort of the
// bare keys supplies the expected order, ties included.
Catalogue WithBooks(const std::vector<cBook>& books) {
    Catalogue catalogue;
    catalogue.bookCount = static_cast<std::int32_t>(books.size());
    catalogue.books.assign(1, cBook{});
    catalogue.books.insert(catalogue.books.end(), books.begin(), books.end());
    catalogue.books.emplace_back();
    return catalogue;
}

std::vector<std::string> Authors(const Catalogue& catalogue) {
    std::vector<std::string> authors;
    for (std::int32_t i = 1; i <= catalogue.bookCount; ++i) authors.push_back(catalogue.books[i].AVTOR);
    return authors;
}

// Genre and shelf IDs are derived from the book's ID (ID 5 gives genre 2 and shelf 1), so a record
// whose parts were separated by a sort can be noticed.
cBook Book(std::int32_t id, std::string author, std::string title = "", std::int32_t year = 0) {
    return {id, std::move(author), std::move(title), year, {id % 3, "g"}, {id % 2, "p"}};
}

TEST(SortBaseTest, TextsCompareAsUnsignedBytes) {
    // As bytes, "B" is 0x42, "a" 0x61 and "b" 0x62, so capitals come first. With signed characters
    // the Cyrillic bytes below would be negative and sort ahead of "Zebra".
    Catalogue catalogue = WithBooks({Book(1, "b"), Book(2, "B"), Book(3, "a")});
    SortBase(catalogue, kSortByAuthor);
    EXPECT_EQ(Authors(catalogue), (std::vector<std::string>{"B", "a", "b"}));

    // Latin before Cyrillic, Ё (0xA8) before А (0xC0), a prefix before its longer text.
    Catalogue mixed =
        WithBooks({Book(1, "\xC0\xE1"), Book(2, "\xA8\xE6"), Book(3, "Zebra"), Book(4, "\xC0")});
    SortBase(mixed, kSortByAuthor);
    EXPECT_EQ(Authors(mixed), (std::vector<std::string>{"Zebra", "\xA8\xE6", "\xC0", "\xC0\xE1"}));
}

TEST(SortBaseTest, MovesWholeRecordsAndIdRestoresNumberOrder) {
    Catalogue catalogue = WithBooks(
        {Book(1, "C", "title c", 1950), Book(2, "A", "title z", 1900), Book(3, "B", "title a", 2000)});
    // The IDs equal the starting slots 1 to 3, so a moved book's ID leads straight to its
    // untouched original in this copy.
    const Catalogue before = catalogue;
    SortBase(catalogue, kSortByTitle);
    EXPECT_EQ(Authors(catalogue), (std::vector<std::string>{"B", "C", "A"}));
    for (std::int32_t i = 1; i <= 3; ++i) {
        const cBook& moved = catalogue.books[i];
        const cBook& original = before.books[moved.ID];
        EXPECT_TRUE(moved.AVTOR == original.AVTOR && moved.NAME == original.NAME &&
                    moved.GOD == original.GOD && moved.JANR.ID == original.JANR.ID &&
                    moved.POLKA.ID == original.POLKA.ID);
    }
    SortBase(catalogue, kSortByYear);
    EXPECT_EQ(Authors(catalogue), (std::vector<std::string>{"A", "C", "B"}));
    SortBase(catalogue, kSortById);
    EXPECT_EQ(Authors(catalogue), (std::vector<std::string>{"C", "A", "B"}));
}

TEST(SortBaseTest, SmallCatalogues) {
    Catalogue none = WithBooks({});
    SortBase(none, kSortByAuthor);
    // Only slot 0 and the spare are left, and the sort must neither add nor drop a slot.
    EXPECT_EQ(none.books.size(), 2U);

    Catalogue one = WithBooks({Book(5, "z")});
    SortBase(one, kSortById);
    EXPECT_EQ(one.books[1].ID, 5);
    EXPECT_EQ(one.books[1].AVTOR, "z");

    Catalogue two = WithBooks({Book(2, "b"), Book(1, "a")});
    SortBase(two, kSortById);
    EXPECT_EQ(Authors(two), (std::vector<std::string>{"a", "b"}));
}

TEST(SortBaseTest, OtherKeysChangeNothing) {
    // None of these values is a sort key, so the order must stay c, a, b. Slots 1 and 2 hold c
    // with ID 3 and a with ID 1, a pair that sorting by author or ID would exchange.
    for (int key : {0, 5, -1}) {
        Catalogue catalogue = WithBooks({Book(3, "c"), Book(1, "a"), Book(2, "b")});
        SortBase(catalogue, key);
        EXPECT_EQ(Authors(catalogue), (std::vector<std::string>{"c", "a", "b"})) << key;
        EXPECT_FALSE(NeedSwap(catalogue, key, 1, 2));
    }
}

TEST(NeedSwapTest, OnlyAStrictlyGreaterKeySwaps) {
    // Slots 1 and 2 are equal in all four fields and slot 3 is lower in all four, so the same
    // three expectations hold for whichever key is tried.
    Catalogue catalogue =
        WithBooks({Book(2, "b", "t", 1950), Book(2, "b", "t", 1950), Book(1, "a", "s", 1900)});
    for (int key : {kSortById, kSortByAuthor, kSortByTitle, kSortByYear}) {
        EXPECT_FALSE(NeedSwap(catalogue, key, 1, 2)) << key;
        EXPECT_TRUE(NeedSwap(catalogue, key, 1, 3)) << key;
        EXPECT_FALSE(NeedSwap(catalogue, key, 3, 1)) << key;
    }
}

// The plain exchange sort of bare keys in slots 1 .. n, carrying a tag along.
void PlainSortKeys(std::vector<int>& keys, std::vector<int>& tags) {
    const auto n = static_cast<std::int32_t>(keys.size()) - 1;
    // moved[from] is the slot where the key that started in slot `from` ended. The tags then
    // follow the same moves, read from a copy because writing in place would overwrite tags still
    // to be moved.
    const std::vector<std::int32_t> moved = testing::PlainExchangeSort(keys, n, std::greater<int>());
    const std::vector<int> before = tags;
    for (std::int32_t from = 0; from <= n; ++from) tags[moved[from]] = before[from];
}

// Each book is tagged by a unique year (GOD), while the key under test takes few distinct values.
TEST(SortBaseTest, EqualKeysEndWhereTheExchangesPutThem) {
    std::mt19937 random(20240601);
    for (int n : {2, 3, 5, 8, 13, 50, 257}) {
        for (int key : {kSortById, kSortByAuthor, kSortByTitle}) {
            // The range grows with n but stays well below it: n = 257 draws from 0 to 86, so ties
            // are certain. The largest key, 86, becomes the text "Di" (86 / 26 = 3, 86 % 26 = 8).
            std::uniform_int_distribution<int> value(0, n / 3 + 1);
            std::vector<int> keys(1), tags(1);
            std::vector<cBook> books;
            for (int i = 1; i <= n; ++i) {
                const int k = value(random);
                keys.push_back(k);
                tags.push_back(i);
                // Two letters per key, so the texts sort like the numbers.
                const std::string text =
                    std::string(1, static_cast<char>('A' + k / 26)) + static_cast<char>('a' + k % 26);
                cBook book{k, "author", "title", i, {}, {}};
                if (key == kSortByAuthor) book = {0, text, "title", i, {}, {}};
                if (key == kSortByTitle) book = {0, "author", text, i, {}, {}};
                books.push_back(book);
            }
            Catalogue catalogue = WithBooks(books);
            SortBase(catalogue, key);
            PlainSortKeys(keys, tags);
            for (int i = 1; i <= n; ++i) {
                // Comparing tags instead of keys is what makes this strict: any sorted result has
                // the right keys, but only the same exchanges leave tied books in the same slots.
                ASSERT_EQ(catalogue.books[i].GOD, tags[i]) << "n " << n << " key " << key << " slot " << i;
            }
        }
    }
    // The same by year, with the tag in ID.
    std::vector<int> keys(1), tags(1);
    std::vector<cBook> books;
    for (int i = 1; i <= 40; ++i) {
        // Forty books share four years, ten books to a year, so the order within a year is the
        // real subject here.
        keys.push_back(1900 + i % 4);
        tags.push_back(i);
        books.push_back(Book(i, "a", "t", 1900 + i % 4));
    }
    Catalogue catalogue = WithBooks(books);
    SortBase(catalogue, kSortByYear);
    PlainSortKeys(keys, tags);
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(catalogue.books[i].ID, tags[i]) << i;
}

TEST(SortBaseFollowingTest, FollowsTheBookThroughEveryExchange) {
    std::vector<cBook> books;
    for (int i = 1; i <= 30; ++i)
        books.push_back(Book(i, std::string(1, static_cast<char>('a' + (i * 7) % 4))));
    Catalogue sorted = WithBooks(books);
    SortBase(sorted, kSortByAuthor);

    // Slots 0 and 31 are the blanks on either side of the 30 books. They hold no book to follow,
    // so the slot comes back unchanged.
    for (std::int32_t slot = 0; slot <= 31; ++slot) {
        Catalogue catalogue = WithBooks(books);
        const std::int32_t ended = SortBaseFollowing(catalogue, kSortByAuthor, slot);
        EXPECT_EQ(Authors(catalogue), Authors(sorted));
        if (slot >= 1 && slot <= 30) {
            // The authors take only four letters, so the author could not tell which book was
            // followed; the unique ID can.
            EXPECT_EQ(catalogue.books[ended].ID, slot) << slot;  // Book(i) has ID i
        } else {
            EXPECT_EQ(ended, slot);
        }
    }
}

}  // namespace
}  // namespace tomewise
