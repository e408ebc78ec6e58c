// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Damaged data files of every kind load without a crash and within memory
// that follows the files' size (never a header's promise), the report names
// what is wrong, and a save afterwards writes a well-formed book file.

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "texts/load_problem_text.h"

namespace tomewise::safety {
namespace {

using Kind = LoadProblem::Kind;

// Puts damaged book, genre and shelf files through a load, a save and a second load. Each case
// supplies the bytes of the three files and the problems that must be reported; further problems
// are allowed as long as they can be described with file and line. The load must size its arrays
// by the lines present, the save must produce a well-formed book file and keep the damaged one as
// the backup, and the second load must give the same catalogue. Random contents come from fixed
// seeds, so a failing case can be repeated.
std::string RandomBytes(std::size_t size, std::uint64_t seed, std::string_view alphabet = {}) {
    // The standard fixes this generator's sequence for a given seed, so a case has the same bytes
    // on every platform.
    std::mt19937_64 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        std::uint64_t r = random();
        // An empty alphabet means any byte value, and testing for it first also avoids a remainder
        // by zero. A character repeated in the alphabet is drawn more often: "$" fills 3 of the 21
        // places in the RandomRecords case, about one byte in seven.
        c = alphabet.empty() ? static_cast<char>(r & 0xFF) : alphabet[r % alphabet.size()];
    }
    return bytes;
}

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the terminating NUL, which is left off. The length must be given, since a string
    // built from the pointer alone would stop at the first NUL in the data.
    return std::string(literal, N - 1);
}

// Random bytes whose first line cannot be read as a number.
std::string RandomFile(std::size_t size, std::uint64_t seed) {
    // Without this letter the random bytes could happen to begin with digits. The file is thus one
    // byte longer than the size asked for.
    std::string bytes(1, 'x');
    bytes += RandomBytes(size, seed);
    return bytes;
}

const std::string kGoodJanrs = "1\r\n0$Genre\r\n1$Other\r\n";
const std::string kGoodPolkas = "0\r\n0$Shelf\r\n";
const std::string kTenMegabytes(10 * 1024 * 1024, 'a');

// The tables come last and have defaults, so a case that damages only the book file can leave them
// out.
struct DamagedFile {
    const char* name;
    std::string book;
    std::vector<LoadProblem> expected;  // kind, file and line of each must be reported
    std::string janr = kGoodJanrs;
    std::string polka = kGoodPolkas;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

LoadProblem InBooks(Kind kind, int line) { return {kind, kBookFileName, line}; }
LoadProblem InJanrs(Kind kind, int line) { return {kind, kJanrFileName, line}; }
LoadProblem InPolkas(Kind kind, int line) { return {kind, kPolkaFileName, line}; }

// An upper bound for the checks on array sizes: "1\r\n" counts as 2 because the empty rest after
// the last line feed is included, and a file with bare carriage returns counts as 1.
std::size_t LineCount(std::string_view bytes) {
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Compares only these three members, so a problem found with other details still counts as the one
// wanted.
bool Reported(const LoadReport& report, const LoadProblem& wanted) {
    return std::any_of(report.problems.begin(), report.problems.end(), [&](const LoadProblem& p) {
        return p.kind == wanted.kind && p.file == wanted.file && p.line == wanted.line;
    });
}

// A book file as SaveBase writes it: the count, then one CR LF line of six
// fields per book.
::testing::AssertionResult WellFormedBookFile(const std::string& bytes, std::int32_t bookCount) {
    // The views point into the caller's bytes and copy nothing, which matters little for small
    // files but keeps large ones cheap.
    std::vector<std::string_view> lines;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find("\r\n");
        // Applies to the last line too: a file that does not end in CR LF is refused.
        if (end == std::string_view::npos) return ::testing::AssertionFailure() << "a line without CR LF";
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    if (lines.empty() || lines[0] != std::to_string(bookCount)) {
        return ::testing::AssertionFailure() << "the header is not the book count " << bookCount;
    }
    if (lines.size() != static_cast<std::size_t>(bookCount) + 1) {
        return ::testing::AssertionFailure() << lines.size() - 1 << " book lines for " << bookCount;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Five separators make six fields, as in "1$A$T$1999$0$0". The lines were split at CR LF,
        // so a lone line feed would still be inside one and is looked for here.
        if (std::count(lines[i].begin(), lines[i].end(), '$') != 5 ||
            lines[i].find('\n') != std::string_view::npos) {
            return ::testing::AssertionFailure() << "line " << i + 1 << " has not six fields";
        }
    }
    return ::testing::AssertionSuccess();
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {
  protected:
    ScratchDir dir;
};

TEST_P(DamagedFileTest, LoadsBoundedReportsAndSavesWellFormed) {
    const DamagedFile& c = GetParam();
    dir.Write(kBookFileName, c.book);
    dir.Write(kJanrFileName, c.janr);
    dir.Write(kPolkaFileName, c.polka);

    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    const LoadReport report = LoadBase(catalogue, files);
    for (const LoadProblem& wanted : c.expected) {
        EXPECT_TRUE(Reported(report, wanted)) << DescribeProblem(wanted) << " was not reported";
    }
    for (const LoadProblem& problem : report.problems) {
        EXPECT_TRUE(tomewise::testing::DescribedWithFileAndLine(problem));
    }

    // Arrays follow the lines that are there, whatever the headers say.
    EXPECT_LE(static_cast<std::size_t>(catalogue.bookCount), LineCount(c.book));
    // The array holds two entries more than there are books, even when there are none.
    EXPECT_EQ(catalogue.books.size(), static_cast<std::size_t>(catalogue.bookCount) + 2);
    // The factor of two leaves room for a vector that grows by doubling. HeaderTwoBillion has a
    // line count of 3 here, so its capacity may be at most 10, and reserving what the header
    // promises would fail.
    EXPECT_LE(catalogue.books.capacity(), 2 * (LineCount(c.book) + 2));
    // janrMax is the last position, so a table with no entries has -1 there and a size of 0.
    EXPECT_EQ(catalogue.janrs.size(), static_cast<std::size_t>(catalogue.janrMax + 1));
    EXPECT_LE(catalogue.janrs.size(), LineCount(c.janr));
    EXPECT_EQ(catalogue.polkas.size(), static_cast<std::size_t>(catalogue.polkaMax + 1));
    EXPECT_LE(catalogue.polkas.size(), LineCount(c.polka));
    for (const cBook& book : catalogue.books) {
        EXPECT_LE(book.AVTOR.size(), kFieldLimit);
        EXPECT_LE(book.NAME.size(), kFieldLimit);
    }

    const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_TRUE(saved.ok()) << tomewise::testing::SystemText(saved.error());
    const std::string written = dir.Read(kBookFileName);
    EXPECT_TRUE(WellFormedBookFile(written, catalogue.bookCount));
    // The backup must be the damaged file byte for byte, so that whatever the load cut or dropped
    // can still be recovered from it.
    EXPECT_EQ(dir.Read(kBookBackupFileName), c.book);

    // What was saved loads back the same; of the book file's problems only
    // the positions outside the tables and the look of texts in another
    // encoding stay, kept on purpose.
    Catalogue reloaded;
    // A fresh object stands for another run of the program and carries over nothing noted during
    // the first load and save.
    CatalogueFiles nextRun(dir.path());
    const LoadReport second = LoadBase(reloaded, nextRun);
    EXPECT_TRUE(SameCatalogue(catalogue, reloaded));
    for (const LoadProblem& problem : second.problems) {
        // Damage in the two table files is not judged here, only what remains in the book file.
        if (problem.file != kBookFileName) continue;
        EXPECT_TRUE(problem.kind == Kind::GenreOutOfRange || problem.kind == Kind::ShelfOutOfRange ||
                    problem.kind == Kind::LooksLikeUtf8 || problem.kind == Kind::LooksLikeUtf16)
            << DescribeProblem(problem);
    }
}

const std::string kBook = "1$A$T$1999$0$0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"RandomBytes", RandomFile(64 * 1024, 1), {InBooks(Kind::BadHeader, 1)}},
        DamagedFile{"RandomBytesInEveryFile",
                    RandomFile(64 * 1024, 2),
                    {InBooks(Kind::BadHeader, 1), InJanrs(Kind::BadHeader, 1), InPolkas(Kind::BadHeader, 1)},
                    RandomFile(4096, 3),
                    RandomFile(4096, 4)},
        DamagedFile{"RandomRecords",
                    "1000\r\n" + RandomBytes(1024 * 1024, 5, Bytes("$$$\n\r0123456789-abc\xFF\0")),
                    {InBooks(Kind::CountMismatch, 1)}},
        DamagedFile{"NulBytesOnly", std::string(4096, '\0'), {InBooks(Kind::BadHeader, 1)}},
        DamagedFile{"NulBytesInRecords",
                    Bytes("2\r\n1$\0\0$\0$1$0$0\r\n\0\0\0\r\n"),
                    {InBooks(Kind::TooFewFields, 3)},
                    Bytes("0\r\n\0$\0\r\n")},
        DamagedFile{"HeaderTwoBillion",
                    "2000000000\r\n" + kBook,
                    {InBooks(Kind::CountMismatch, 1), InJanrs(Kind::CountMismatch, 1),
                     InPolkas(Kind::CountMismatch, 1)},
                    "2000000000\r\n0$G\r\n",
                    "2000000000\r\n0$S\r\n"},
        DamagedFile{"NegativeNumbers",
                    "-3\r\n-1$A$T$-1900$-1$-2\r\n-2147483648$B$U$-99999999999$0$0\r\n",
                    {InBooks(Kind::CountMismatch, 1), InJanrs(Kind::CountMismatch, 1),
                     InBooks(Kind::GenreOutOfRange, 2), InBooks(Kind::ShelfOutOfRange, 2)},
                    "-5\r\n0$G\r\n"},
        DamagedFile{"TenMegabyteLine", "1\r\n" + kTenMegabytes, {InBooks(Kind::TooFewFields, 2)}},
        DamagedFile{
            "TenMegabyteAuthor", "1\r\n1$" + kTenMegabytes + "$T$1$0$0\r\n", {InBooks(Kind::TextCut, 2)}},
        DamagedFile{"TenMegabyteHeader",
                    kTenMegabytes + "\r\n" + kBook,
                    {InBooks(Kind::BadHeader, 1), InJanrs(Kind::TextCut, 2)},
                    "0\r\n0$" + kTenMegabytes},
        DamagedFile{"CarriageReturnOnlyLineEnds",
                    "2\r1$A$T$1$0$0\r2$B$U$2$0$0\r",
                    {InBooks(Kind::CountMismatch, 1), InJanrs(Kind::CountMismatch, 1)},
                    "1\r0$G\r1$H\r"},
        DamagedFile{"Utf8ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "1\r\n1$\xD0\x90\xD0\xB2$T$1$0$0\r\n",
                    {InBooks(Kind::Utf8ByteOrderMark, 0), InJanrs(Kind::Utf8ByteOrderMark, 0)},
                    "\xEF\xBB\xBF"
                    "0\r\n0$G\r\n"},
        DamagedFile{"DollarLines",
                    "3\r\n$$$$$$\r\n$$$$$$$$$$$$\r\n$\r\n",
                    {InBooks(Kind::TooManyFields, 2), InBooks(Kind::TooManyFields, 3),
                     InBooks(Kind::TooFewFields, 4)},
                    "1\r\n$$$$$$\r\n$\r\n"},
        DamagedFile{"FieldsOutOfRange",
                    "2\r\n1$A$T$2147483647$99$0\r\n2$B$U$0$1$-7\r\n",
                    {InBooks(Kind::GenreOutOfRange, 2), InBooks(Kind::ShelfOutOfRange, 3)}},
        DamagedFile{"FewerLinesThanTheHeader",
                    "5\r\n" + kBook,
                    {InBooks(Kind::CountMismatch, 1), InJanrs(Kind::CountMismatch, 1)},
                    "7\r\n0$G\r\n"},
        DamagedFile{"MoreLinesThanTheHeader",
                    "1\r\n" + kBook + kBook + kBook,
                    {InBooks(Kind::CountMismatch, 1), InJanrs(Kind::CountMismatch, 1)},
                    "0\r\n0$G\r\n1$H\r\n"}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tomewise::safety
