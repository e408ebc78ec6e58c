// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "tools/synthetic_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "catalogue_comparison.h"
#include "ops/search.h"
#include "store/load_base.h"
#include "texts/load_problem_text.h"

namespace tomewise::synthetic {
namespace {

// At 1234 books the rare query must hit 13 (12.34 rounded up) and the half query 617. The query
// test states both numbers as literals, so they change together with this value.
constexpr std::int32_t kCount = 1234;  // not a multiple of 100, so the 1 % rounds

// Windows-1251 keeps А to я at 0xC0 to 0xFF; Ё (0xA8) and ё (0xB8) lie below and do not count.
// Without the cast a signed char would turn 0xC0 into -64, and the comparison could not succeed.
bool HasCyrillic(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xC0; });
}
bool HasLatinLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

class SyntheticCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tomewise-synthetic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left its directory behind. Clearing it here makes WriteDataFiles
        // create the directory itself; remove_all accepts a path that does not exist.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// A round trip: the catalogue goes from memory to disk and back through LoadBase, then both are
// compared. The ASSERTs stop at the first broken stage, since the later ones build on it.
TEST_F(SyntheticCatalogueTest, WrittenFilesLoadCleanlyAndGiveBackTheSameBooks) {
    const Catalogue made = MakeCatalogue(kCount);
    ASSERT_EQ(WriteDataFiles(made, dir_), "");
    Catalogue loaded;
    CatalogueFiles folder(dir_);
    LoadReport report = LoadBase(loaded, folder);
    // The streamed part is evaluated only when the assertion fails, so front() is not called on a
    // report without problems.
    ASSERT_TRUE(report.ok()) << DescribeProblem(report.problems.front());
    ASSERT_EQ(loaded.bookCount, kCount);
    // These are the highest numbers, not the counts: numbering starts at 0, so 20 genres end at 19
    // and 10 shelves at 9.
    EXPECT_EQ(loaded.janrMax, kGenreCount - 1);
    EXPECT_EQ(loaded.polkaMax, kShelfCount - 1);
    ASSERT_EQ(tomewise::testing::BooksDifference(made, loaded), "");
    // Every line ends with CR LF.
    const DataFiles files = FormatDataFiles(made);
    for (const std::string* file : {&files.book, &files.janr, &files.polka}) {
        const auto lineFeeds = std::count(file->begin(), file->end(), '\n');
        std::size_t crlf = 0;
        // Stepping by 2 skips the pair just found. Equal counts mean that no LF stands without its
        // CR: "a\r\nb\n" would give 1 pair against 2 line feeds.
        for (std::size_t at = file->find("\r\n"); at != std::string::npos; at = file->find("\r\n", at + 2))
            ++crlf;
        EXPECT_EQ(static_cast<long>(crlf), lineFeeds);
        EXPECT_TRUE(file->ends_with("\r\n"));
    }
}

TEST_F(SyntheticCatalogueTest, FieldsStayInTheirRanges) {
    const Catalogue made = MakeCatalogue(kCount);
    std::vector<std::int32_t> ids;
    bool cyrillicAuthor = false, latinAuthor = false, mixedTitle = false;
    // Books occupy slots 1 to count, so the loop includes kCount and leaves slot 0 out.
    for (std::int32_t i = 1; i <= kCount; ++i) {
        const cBook& book = made.books[static_cast<std::size_t>(i)];
        ids.push_back(book.ID);
        // Sizes are in bytes, which equal characters here because Windows-1251 uses one byte for
        // each.
        EXPECT_GE(book.AVTOR.size(), 10u);
        EXPECT_LE(book.AVTOR.size(), 40u);
        EXPECT_GE(book.NAME.size(), 5u);
        EXPECT_LE(book.NAME.size(), 80u);
        EXPECT_NE(book.AVTOR.back(), ' ');
        EXPECT_NE(book.NAME.back(), ' ');
        EXPECT_EQ(book.AVTOR.find_first_of("$\r\n"), std::string::npos);
        EXPECT_EQ(book.NAME.find_first_of("$\r\n"), std::string::npos);
        EXPECT_GE(book.GOD, 1900);
        EXPECT_LE(book.GOD, 2004);
        EXPECT_GE(book.JANR.ID, 0);
        EXPECT_LT(book.JANR.ID, kGenreCount);
        EXPECT_GE(book.POLKA.ID, 0);
        EXPECT_LT(book.POLKA.ID, kShelfCount);
        cyrillicAuthor |= HasCyrillic(book.AVTOR);
        latinAuthor |= HasLatinLetter(book.AVTOR);
        // Both scripts must meet within one title, while the two author flags may come from
        // different books.
        mixedTitle |= HasCyrillic(book.NAME) && HasLatinLetter(book.NAME);
    }
    EXPECT_TRUE(cyrillicAuthor && latinAuthor && mixedTitle);

    // The numbers are 1 .. count, not in number order.
    EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()));
    // Sorting destroys the slot order, so it has to follow the check above. Comparing with 1 ..
    // count then catches gaps and duplicates alike: 1, 2, 2 differs from 1, 2, 3.
    std::sort(ids.begin(), ids.end());
    std::vector<std::int32_t> expected(kCount);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ids, expected);
}

TEST_F(SyntheticCatalogueTest, QueriesFindTheirKnownShareOfBooks) {
    for (Style style : {Style::Varied, Style::Realistic, Style::ShuffledRealistic}) {
        // The counts cover the empty catalogue and both sides of a full hundred: the rare query
        // expects 0, 1, 1, 2 and 13 hits.
        for (std::int32_t count : {0, 1, 99, 101, kCount}) {
            const Catalogue made = MakeCatalogue(count, kDefaultSeed, style);
            for (Query query : {Query::NoHit, Query::Rare, Query::Half, Query::All}) {
                EXPECT_EQ(static_cast<std::int32_t>(FindMatches(made, QueryText(query)).size()),
                          ExpectedHits(query, count))
                    << "count " << count << ", query " << static_cast<int>(query) << ", style "
                    << static_cast<int>(style);
            }
        }
    }
    // The loop only compares the search with ExpectedHits; these literals pin down the formula
    // itself.
    EXPECT_EQ(ExpectedHits(Query::Rare, kCount), 13);
    EXPECT_EQ(ExpectedHits(Query::Half, kCount), 617);
}

// Shares counted here the plain way: a book repeats when an earlier book has
// the same text.
// Over the first `first` books only, when given.
double RepeatedShare(const Catalogue& catalogue, const Text cBook::*field, std::int32_t first = 0) {
    // Zero selects the whole catalogue. A given `first` must not exceed bookCount, as it is not
    // clamped.
    const std::int32_t books = first > 0 ? first : catalogue.bookCount;
    std::set<std::string> seen;
    std::int32_t repeated = 0;
    for (std::int32_t i = 1; i <= books; ++i) {
        // insert() reports false for a text already in the set, so the first occurrence is not
        // counted: A, B, A, A gives 2 of 4, or 0.5.
        if (!seen.insert((catalogue.books[static_cast<std::size_t>(i)].*field).str()).second) ++repeated;
    }
    return static_cast<double>(repeated) / books;
}

TEST_F(SyntheticCatalogueTest, RealisticCataloguesRepeatAuthorsAndTitles) {
    const Catalogue varied = MakeCatalogue(100000);
    const Catalogue realistic = MakeCatalogue(100000, kDefaultSeed, Style::Realistic);
    EXPECT_LT(RepeatedShare(varied, &cBook::AVTOR), 0.2);
    EXPECT_LT(RepeatedShare(varied, &cBook::NAME), 0.2);
    EXPECT_NEAR(RepeatedShare(realistic, &cBook::AVTOR), 0.81, 0.02);
    EXPECT_NEAR(RepeatedShare(realistic, &cBook::NAME), 0.91, 0.02);
    // About half the bytes a line of the varied catalogue takes.
    const auto realisticBytes = static_cast<double>(FormatDataFiles(realistic).book.size());
    const auto variedBytes = static_cast<double>(FormatDataFiles(varied).book.size());
    // Bytes per book, line end included. It agrees with the header's figure: 48.6 MiB over 1 000
    // 000 books is about 51 bytes each.
    EXPECT_NEAR(realisticBytes / 100000, 51.0, 2.0);
    EXPECT_GT(variedBytes / realisticBytes, 1.5);
}

// The shuffled catalogue holds the very books of the realistic one, whose
// repeats then are no longer gathered at the front of the file.
TEST_F(SyntheticCatalogueTest, AShuffledRealisticCatalogueSpreadsTheSameRepeats) {
    constexpr std::int32_t kBooks = 100000;
    const Catalogue realistic = MakeCatalogue(kBooks, kDefaultSeed, Style::Realistic);
    const Catalogue shuffled = MakeCatalogue(kBooks, kDefaultSeed, Style::ShuffledRealistic);
    auto lines = [](const Catalogue& catalogue) {
        std::vector<std::string> out;
        for (std::int32_t i = 1; i <= catalogue.bookCount; ++i) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(i)];
            out.push_back(std::to_string(book.ID) + '$' + book.AVTOR.str() + '$' + book.NAME.str() + '$' +
                          std::to_string(book.GOD) + '$' + std::to_string(book.JANR.ID) + '$' +
                          book.JANR.NAME.str() + '$' + book.POLKA.NAME.str());
        }
        return out;
    };
    std::vector<std::string> before = lines(realistic);
    std::vector<std::string> after = lines(shuffled);
    // Must run before the sorts, which remove the very difference in order it checks. Afterwards
    // equal lists mean the same books, each equally often.
    EXPECT_NE(before, after);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    // At the front, the realistic catalogue repeats its authors as much as
    // the whole file does; the shuffled one far less.
    EXPECT_GT(RepeatedShare(realistic, &cBook::AVTOR, 4096), 0.7);
    // Only repeats within the first 4096 slots count: an author in slots 10 and 50000 adds none
    // here.
    EXPECT_LT(RepeatedShare(shuffled, &cBook::AVTOR, 4096), 0.4);
    // Over the whole file, repeats are the books minus the distinct authors, whatever the order.
    // One book more or less would shift the share by 0.00001, so the tolerance covers rounding
    // only.
    EXPECT_NEAR(RepeatedShare(shuffled, &cBook::AVTOR), RepeatedShare(realistic, &cBook::AVTOR), 1e-9);
}

TEST_F(SyntheticCatalogueTest, SameSeedGivesTheSameFilesAndAnotherSeedOthers) {
    const DataFiles first = FormatDataFiles(MakeCatalogue(300, 7));
    // Made anew rather than copied, so generator state carried over from the previous call would
    // show up as a difference.
    const DataFiles again = FormatDataFiles(MakeCatalogue(300, 7));
    const DataFiles other = FormatDataFiles(MakeCatalogue(300, 8));
    EXPECT_EQ(first.book, again.book);
    EXPECT_EQ(first.janr, again.janr);
    EXPECT_NE(first.book, other.book);
    // The tables do not depend on the count.
    EXPECT_EQ(FormatDataFiles(MakeCatalogue(5, 7)).janr, first.janr);
}

}  // namespace
}  // namespace tomewise::synthetic
