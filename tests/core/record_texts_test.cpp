// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core_test_text.h"
#include "store/data_files.h"
#include "store/text.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::TempCatalogueDir;

// Texts are values whichever block holds their bytes: a copy reads the same
// bytes, and giving either side a new value leaves the other as it was.
TEST(RecordTextTest, CopiesAreIndependentValues) {
    TextArena arena;
    struct Case {
        const char* name;
        Text original;
    };
    std::vector<Case> cases;
    cases.push_back({"own block", Text("\xC0\xE2\xF2\xEE\xF0 own")});
    cases.push_back({"arena", arena.Place("\xCA\xED\xE8\xE3\xE0 in the arena")});
    cases.push_back({"empty", Text()});
    for (Case& c : cases) {
        const std::string bytes = c.original;
        Text copy = c.original;
        EXPECT_EQ(copy, bytes) << c.name;
        copy = "changed";
        EXPECT_EQ(c.original, bytes) << c.name;
        EXPECT_EQ(copy, "changed") << c.name;

        Text second = c.original;
        Text moved = std::move(second);
        EXPECT_EQ(moved, bytes) << c.name;
        EXPECT_TRUE(second.empty()) << c.name;  // NOLINT(bugprone-use-after-move): a moved text is empty
        moved = Text();
        EXPECT_EQ(c.original, bytes) << c.name;
    }
}

// An arena keeps every text it was given, across its blocks and past its own
// end, a text too large for its blocks included.
// Arena blocks are mapped and trimmed in whole pages, also where a page is
// 64 KiB: a block's smallest size of 16 KiB would otherwise leave an end
// that cannot be unmapped.
TEST(RecordTextTest, ArenaBlocksAreWholePages) {
    struct Case {
        std::size_t bytes, page, expected;
    };
    constexpr std::size_t kKiB = 1024;
    const Case cases[] = {
        {16 * kKiB, 4 * kKiB, 16 * kKiB},
        {16 * kKiB, 64 * kKiB, 64 * kKiB},
        {1, 64 * kKiB, 64 * kKiB},
        {0, 64 * kKiB, 0},
        {65 * kKiB, 64 * kKiB, 128 * kKiB},
        {4097, 4 * kKiB, 8 * kKiB},
        {2048 * kKiB, 64 * kKiB, 2048 * kKiB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArenaBlockBytes(c.bytes, c.page), c.expected) << c.bytes << " in pages of " << c.page;
    }
}

TEST(RecordTextTest, ArenaKeepsEveryTextAfterItIsGone) {
    std::vector<std::string> expected;
    std::vector<Text> placed;
    {
        TextArena arena;
        for (int i = 0; i < 40000; ++i) {
            std::string bytes(static_cast<std::size_t>(i % 180), static_cast<char>('a' + i % 26));
            bytes += std::to_string(i);
            if (i == 20000) bytes = std::string(std::size_t{3} << 20, 'L');
            expected.push_back(bytes);
            placed.push_back(arena.Place(bytes));
        }
    }
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        ASSERT_EQ(placed[i], expected[i]) << i;
    }
}

// A text keeps its exact bytes and size whichever form holds it: the short
// and the long ones of an arena, the block of its own, and the sizes where
// one form gives way to the next. Bytes that look like a text's head (0 and
// 255) are bytes like any other.
TEST(RecordTextTest, TextsKeepTheirBytesAtEverySize) {
    TextArena arena;
    std::vector<Text> kept;
    std::vector<std::string> expected;
    for (const std::size_t size : {1, 2, 179, 253, 254, 255, 256, 511, 70000}) {
        std::string bytes(size, '\xFF');
        bytes.front() = '\0';
        bytes.back() = static_cast<char>(size % 251);
        for (Text text : {arena.Place(bytes), Text(bytes)}) {
            ASSERT_EQ(text.size(), size);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.view(), bytes) << size;
            EXPECT_EQ(text.back(), bytes.back()) << size;
            const Text copy = text;
            text = Text();
            EXPECT_EQ(copy.view(), bytes) << size;
            kept.push_back(copy);
            expected.push_back(bytes);
        }
    }
    // Texts placed later leave the earlier ones as they were.
    for (int i = 0; i < 3; ++i) {
        kept.push_back(arena.Place("x"));
        expected.emplace_back("x");
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].view(), expected[i]) << i;
    }
    const Text empty = arena.Place("");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), 0U);
    EXPECT_NE(empty.data(), nullptr);
}

// A book's genre and shelf names are its table entries' own bytes, and a
// copy of a book outlives the load its texts came from.
TEST(RecordTextTest, BooksReferToTheirTablesAndCopiesOutliveAReload) {
    TempCatalogueDir dir;
    auto write = [&dir](const std::string& author, const std::string& genre) {
        dir.Write(kJanrFileName, "0\r\n0$" + genre + "\r\n");
        dir.Write(kPolkaFileName, "1\r\n0$P0\r\n1$P1\r\n");
        dir.Write(kBookFileName, "2\r\n1$" + author + "$T1$1900$0$1\r\n2$" + author + "2$T2$1901$0$0\r\n");
    };
    write("First author", "First genre");
    CatalogueFiles files(dir.path());
    Catalogue catalogue;
    ASSERT_TRUE(LoadBase(catalogue, files).ok());
    const cBook& book = catalogue.books[1];
    EXPECT_EQ(book.JANR.NAME.data(), catalogue.janrs[0].NAME.data());
    EXPECT_EQ(book.POLKA.NAME.data(), catalogue.polkas[1].NAME.data());
    EXPECT_EQ(catalogue.books[2].POLKA.NAME.data(), catalogue.polkas[0].NAME.data());

    catalogue.activeBook = catalogue.books[1];
    const cBook copy = catalogue.books[2];
    write("Second author", "Second genre");
    ASSERT_TRUE(LoadBase(catalogue, files).ok());
    EXPECT_EQ(catalogue.books[1].AVTOR, "Second author");
    EXPECT_EQ(catalogue.books[1].JANR.NAME, "Second genre");
    EXPECT_EQ(catalogue.activeBook.AVTOR, "First author");
    EXPECT_EQ(catalogue.activeBook.JANR.NAME, "First genre");
    catalogue = Catalogue();
    EXPECT_EQ(copy.AVTOR, "First author2");
    EXPECT_EQ(copy.NAME, "T2");
    EXPECT_EQ(copy.JANR.NAME, "First genre");
    EXPECT_EQ(copy.POLKA.NAME, "P0");
}

}  // namespace
}  // namespace tomewise
