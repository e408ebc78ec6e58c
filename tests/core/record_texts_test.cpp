// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core_test_text.h"
#include "store/code_paths.h"
#include "store/load_base.h"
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

// Blocks grow to their largest size, whose texts find their block's header
// by the alignment: every text of several such blocks, filled to their end,
// is copied (a count in the header) and read back, and the blocks outlive
// the arena as long as a copy does.
TEST(RecordTextTest, TextsOfFullBlocksOfTheLargestSizeFindTheirBlock) {
    constexpr std::size_t kTextBytes = 120;
    constexpr std::size_t kLargestBlock = std::size_t{2} << 20;       // the arena's alignment, a huge page
    const std::size_t count = 4 * kLargestBlock / kTextBytes + 1000;  // past three of the largest blocks
    std::vector<Text> placed;
    std::vector<Text> copies;
    placed.reserve(count);
    copies.reserve(count);
    {
        TextArena arena;
        for (std::size_t i = 0; i < count; ++i) {
            std::string bytes = std::to_string(i);
            bytes.resize(kTextBytes, static_cast<char>('a' + i % 26));
            placed.push_back(arena.Place(bytes));
        }
        for (const Text& text : placed) copies.push_back(text);
    }
    // Half of the originals go first, then every copy is read back.
    for (std::size_t i = 0; i < count; i += 2) placed[i] = Text();
    for (std::size_t i = 0; i < count; ++i) {
        std::string bytes = std::to_string(i);
        bytes.resize(kTextBytes, static_cast<char>('a' + i % 26));
        ASSERT_EQ(copies[i], bytes) << i;
        if (i % 2 == 1) {
            ASSERT_EQ(placed[i], bytes) << i;
        }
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

// The distinct text number `i`: lengths 1 .. 179, and near twins: texts
// that differ in one middle byte only, or in their length only.
std::string DistinctText(std::size_t i) {
    const std::size_t length = 1 + (i * 37) % 179;
    std::string text(length, static_cast<char>('A' + i % 26));
    text[length / 2] = static_cast<char>(0xC0 + (i / 26) % 64);  // a Cyrillic letter in the middle
    if (length > 3) {
        text[1] = static_cast<char>('a' + (i / (26 * 64)) % 26);
        text[length - 2] = static_cast<char>('a' + (i / (26 * 64 * 26)) % 26);
    }
    return text;
}

// `count` texts of which `popular` in a hundred come from 64 texts and the
// rest from `pool` distinct ones.
std::vector<std::string> RepeatingTexts(std::size_t count, std::size_t pool, unsigned popular,
                                        std::uint32_t seed) {
    std::vector<std::string> texts;
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525U + 1013904223U;
        const std::uint32_t draw = state >> 8;
        texts.push_back(DistinctText(draw % 100 < popular ? draw / 100 % 64 : 64 + draw / 100 % pool));
    }
    return texts;
}

// A text that comes again through the table gets the bytes of its first
// occurrence; different texts never do, however alike; a table that sees
// too few repeats gives up and still places every text right.
TEST(TextRepeatsTest, RepeatsShareBytesAndEveryTextKeepsItsOwn) {
    struct Case {
        std::size_t count;
        std::size_t pool;
        unsigned popular;
        bool shares;
    };
    // The first grows its table several times; the last has too few repeats.
    for (const Case& c :
         {Case{60000, 30000, 50, true}, Case{20000, 200, 0, true}, Case{20000, 10000000, 0, false}}) {
        SCOPED_TRACE(c.pool);
        const std::vector<std::string> texts = RepeatingTexts(c.count, c.pool, c.popular, 7);
        std::vector<Text> placed;
        {
            TextArena arena;
            TextRepeats repeats;
            for (const std::string& text : texts) {
                placed.push_back(repeats.Place(text, arena));
            }
            EXPECT_EQ(repeats.Sharing(), c.shares);
            EXPECT_EQ(repeats.SharedCount() > c.count / 4, c.shares);
        }
        std::map<std::string, const char*> first;
        std::set<const char*> owners;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_EQ(placed[i].view(), texts[i]) << i;
            auto [at, isNew] = first.try_emplace(texts[i], placed[i].data());
            if (isNew) {
                EXPECT_TRUE(owners.insert(placed[i].data()).second) << "two texts share bytes: " << i;
            } else if (c.shares) {
                EXPECT_EQ(placed[i].data(), at->second) << i;
            }
        }
    }
}

// A table that stops sharing while texts stop coming back starts again when
// they come back, however late, and places every text right throughout.
TEST(TextRepeatsTest, SharingFollowsTheRepeatsWhereverTheyCome) {
    struct Phase {
        std::size_t count;
        std::size_t pool;  // 0: every text new
        std::size_t first;
        bool sharingAfter;
    };
    const Phase phases[] = {{16384, 0, 4000000, false},
                            {40000, 1000, 2000000, true},
                            {30000, 0, 5000000, false},
                            {30000, 500, 3000000, true}};
    std::vector<std::string> texts;
    std::vector<Text> placed;
    TextArena arena;
    TextRepeats repeats;
    std::uint32_t state = 11;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.first);
        const std::size_t sharedBefore = repeats.SharedCount();
        const std::size_t start = texts.size();
        for (std::size_t i = 0; i < phase.count; ++i) {
            state = state * 1664525U + 1013904223U;
            texts.push_back(DistinctText(phase.first + (phase.pool == 0 ? i : (state >> 8) % phase.pool)));
            placed.push_back(repeats.Place(texts.back(), arena));
        }
        EXPECT_EQ(repeats.Sharing(), phase.sharingAfter);
        if (phase.pool != 0) {
            EXPECT_GT(repeats.SharedCount() - sharedBefore, phase.count * 3 / 4);
            // Past its first windows, the phase holds little more than its pool.
            std::set<const char*> owners;
            for (std::size_t i = start + phase.count / 2; i < texts.size(); ++i) {
                owners.insert(placed[i].data());
            }
            EXPECT_LE(owners.size(), 2 * phase.pool);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(placed[i].view(), texts[i]) << i;
    }
}

// The table's comparison against memcmp: every size up to a few words, a
// difference at every place, and the bytes in blocks of exactly their size,
// so that the address sanitizer sees a read past either end.
TEST(TextRepeatsTest, SameBytesAgreesWithMemcmp) {
    for (std::size_t size = 0; size <= 40; ++size) {
        auto a = std::make_unique<char[]>(size + 1);
        auto b = std::make_unique<char[]>(size + 1);
        for (std::size_t i = 0; i < size; ++i) {
            a[i] = b[i] = static_cast<char>(0xC0 + i);
        }
        EXPECT_TRUE(TextRepeats::SameBytes(a.get(), b.get(), size)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            b[at] = static_cast<char>(b[at] ^ 0x01);
            EXPECT_EQ(TextRepeats::SameBytes(a.get(), b.get(), size),
                      std::memcmp(a.get(), b.get(), size) == 0);
            EXPECT_FALSE(TextRepeats::SameBytes(a.get(), b.get(), size)) << size << " at " << at;
            b[at] = a[at];
        }
    }
}

// Texts that differ in one byte, or have the same hash, and texts too long
// for an arena, are never given another text's bytes.
TEST(TextRepeatsTest, NearTwinsAndLongTextsStayApart) {
    const std::string base(40, 'x');
    std::vector<std::string> texts = {base, base + "x", base.substr(1), "x", "xx", "xy", "yx", "\xC0"};
    for (std::size_t at = 0; at < base.size(); ++at) {
        std::string twin = base;
        twin[at] = 'y';
        texts.push_back(twin);
    }
    texts.push_back(std::string(300, 'z'));
    // Two texts of one size under one hash: found among enough of them.
    std::unordered_map<std::uint32_t, std::string> byHash;
    for (std::uint32_t i = 0; texts.size() < 60; ++i) {
        const std::string text = "Author " + std::to_string(100000000 + i);
        auto [at, isNew] = byHash.try_emplace(TextRepeats::Hash(text), text);
        if (!isNew) {
            texts.push_back(at->second);
            texts.push_back(text);
        }
        ASSERT_LT(i, 1U << 22) << "no two texts share a hash";
    }
    TextArena arena;
    TextRepeats repeats;
    std::vector<Text> first;
    std::vector<Text> again;
    for (const std::string& text : texts) {
        first.push_back(repeats.Place(text, arena));
    }
    for (const std::string& text : texts) {
        again.push_back(repeats.Place(text, arena));
    }
    std::set<const char*> owners;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(first[i].view(), texts[i]);
        EXPECT_EQ(again[i].view(), texts[i]);
        EXPECT_TRUE(owners.insert(first[i].data()).second) << i;
        EXPECT_EQ(again[i].data() == first[i].data(), texts[i].size() <= 254) << i;
    }
    EXPECT_EQ(repeats.Place("", arena).size(), 0U);
}

// A loaded catalogue whose authors and titles repeat holds every field of
// every book as written, shares a repeated text's bytes, and keeps them
// right after the first book that held them is changed or deleted, and
// after the catalogue itself is gone.
TEST(TextRepeatsTest, LoadedRepeatsStayRightWhenTheirFirstHolderGoes) {
    constexpr std::size_t kBooks = 12000;
    const std::vector<std::string> authors = RepeatingTexts(kBooks, 5000, 40, 1);
    const std::vector<std::string> titles = RepeatingTexts(kBooks, 400, 0, 2);
    std::string file = std::to_string(kBooks) + "\r\n";
    for (std::size_t i = 0; i < kBooks; ++i) {
        file += std::to_string(i + 1) + "$" + authors[i] + "$" + titles[i] + "$" +
                std::to_string(1900 + i % 100) + "$0$0\r\n";
    }
    TempCatalogueDir dir;
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    dir.Write(kBookFileName, file);
    CatalogueFiles files(dir.path());
    Catalogue catalogue;
    ASSERT_TRUE(LoadBase(catalogue, files).ok());
    ASSERT_EQ(catalogue.bookCount, static_cast<std::int32_t>(kBooks));
    std::vector<cBook>& books = catalogue.books;
    auto expectAsWritten = [&](std::size_t slot, std::size_t i) {
        EXPECT_EQ(books[slot].ID, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(books[slot].AVTOR, authors[i]) << i;
        EXPECT_EQ(books[slot].NAME, titles[i]) << i;
        EXPECT_EQ(books[slot].GOD, static_cast<std::int32_t>(1900 + i % 100));
    };
    for (std::size_t i = 0; i < kBooks; ++i) {
        expectAsWritten(i + 1, i);
    }

    // The first holders of the first book's author and title, and of a
    // later book's: who else has them shares their bytes.
    std::size_t sharing = 0;
    for (std::size_t i = 1; i < kBooks; ++i) {
        if (authors[i] == authors[0]) {
            EXPECT_EQ(books[i + 1].AVTOR.data(), books[1].AVTOR.data());
            ++sharing;
        }
    }
    ASSERT_GT(sharing, 0U);
    books[1].AVTOR = "replaced";
    books[1].NAME = Text();
    books.erase(books.begin() + 2);  // the second book goes, its texts with it
    const Text kept = books[5].NAME;
    for (std::size_t i = 2; i < kBooks; ++i) {
        expectAsWritten(i, i);
    }
    std::vector<cBook> survivors(books.begin() + 2, books.begin() + 50);
    catalogue = Catalogue();
    for (std::size_t i = 0; i < survivors.size(); ++i) {
        EXPECT_EQ(survivors[i].AVTOR, authors[i + 2]);
        EXPECT_EQ(survivors[i].NAME, titles[i + 2]);
    }
    EXPECT_EQ(kept, titles[5]);
}

// A book file whose authors come back only after thousands of new ones, as
// in a catalogue kept in no order: the load shares them once they come, on
// the batched path and on its portable twin alike, and both give every book
// its texts as written.
TEST(TextRepeatsTest, ALoadSharesRepeatsThatComeLateOnBothPaths) {
    constexpr std::size_t kBooks = 40000;
    constexpr std::size_t kNewFirst = 12000;
    constexpr std::size_t kPool = 300;
    std::vector<std::string> authors;
    for (std::size_t i = 0; i < kNewFirst; ++i) {
        authors.push_back(DistinctText(4000000 + i));
    }
    const std::vector<std::string> later = RepeatingTexts(kBooks - kNewFirst, kPool, 0, 5);
    authors.insert(authors.end(), later.begin(), later.end());
    std::string file = std::to_string(kBooks) + "\r\n";
    for (std::size_t i = 0; i < kBooks; ++i) {
        file += std::to_string(i + 1) + "$" + authors[i] + "$T" + std::to_string(i) + "$1990$0$0\r\n";
    }
    TempCatalogueDir dir;
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    dir.Write(kBookFileName, file);
    for (const bool portable : {false, true}) {
        SCOPED_TRACE(portable ? "portable" : "batched");
        ForcePortableCode(portable);
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        const bool loaded = LoadBase(catalogue, files).ok();
        ForcePortableCode(false);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(catalogue.bookCount, static_cast<std::int32_t>(kBooks));
        std::set<const char*> owners;
        for (std::size_t i = 0; i < kBooks; ++i) {
            const cBook& book = catalogue.books[i + 1];
            ASSERT_EQ(book.AVTOR, authors[i]) << i;
            std::string title = "T";
            title += std::to_string(i);
            ASSERT_EQ(book.NAME, title) << i;
            if (i >= kNewFirst + 2 * TextRepeats::kWindowTexts) {
                owners.insert(book.AVTOR.data());
            }
        }
        // Once the table has seen them come back, the late authors hold
        // about their pool's bytes, not a copy each.
        EXPECT_LE(owners.size(), 2 * kPool);
    }
}

// A load that is asked never to share gives every book its own bytes, the
// same texts as a load that shares.
TEST(TextRepeatsTest, ALoadThatNeverSharesKeepsTheSameTexts) {
    constexpr std::size_t kBooks = 6000;
    const std::vector<std::string> authors = RepeatingTexts(kBooks, 300, 30, 3);
    std::string file = std::to_string(kBooks) + "\r\n";
    for (std::size_t i = 0; i < kBooks; ++i) {
        file += std::to_string(i + 1) + "$" + authors[i] + "$T" + std::to_string(i % 7) + "$1990$0$0\r\n";
    }
    TempCatalogueDir dir;
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    dir.Write(kBookFileName, file);
    for (const TextSharing sharing : {TextSharing::WherePays, TextSharing::Never}) {
        SCOPED_TRACE(sharing == TextSharing::Never ? "never" : "where it pays");
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        ASSERT_TRUE(LoadBase(catalogue, files, sharing).ok());
        ASSERT_EQ(catalogue.bookCount, static_cast<std::int32_t>(kBooks));
        std::size_t shared = 0;
        for (std::size_t i = 0; i < kBooks; ++i) {
            const cBook& book = catalogue.books[i + 1];
            ASSERT_EQ(book.AVTOR, authors[i]) << i;
            std::string title = "T";
            title += std::to_string(i % 7);
            ASSERT_EQ(book.NAME, title) << i;
            if (i > 0 && authors[i] == authors[0] && book.AVTOR.data() == catalogue.books[1].AVTOR.data()) {
                ++shared;
            }
        }
        if (sharing == TextSharing::Never) {
            EXPECT_EQ(shared, 0U);
        } else {
            EXPECT_GT(shared, 0U);
        }
    }
}

}  // namespace
}  // namespace tomewise
