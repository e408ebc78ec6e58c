// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core_test_text.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "temp_catalogue_dir.h"
#include "texts/load_problem_text.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::DescribedWithFileAndLine;
using testing::TempCatalogueDir;
using Kind = LoadProblem::Kind;

// Checks how the book file, the genre table and the shelf table load, and that FormatBookFile
// turns the loaded books back into exact bytes. The loading tests write files into a temporary
// directory, run LoadBase on it, then compare the filled catalogue and the report's problems,
// mostly reduced to kind, file and line. A parameterized suite sends damaged book files down the
// same path, and the last tests check the Russian wording of problems. Within one fixture test the
// directory and catalogue are shared, so a repeated load has to replace what the previous one
// left.
const std::string kGenres =
    "2\r\n0$" + Cp(u"Роман") + "\r\n1$" + Cp(u"Поэзия") + "\r\n2$" + Cp(u"Сказки") + "\r\n";
// A table header is the highest position, not a count: 1 here means two shelves, at positions 0
// and 1. The genre table above has positions 0 to 2. Tests of out-of-range numbers depend on these
// bounds.
const std::string kShelves = "1\r\n0$" + Cp(u"Полка 1") + "\r\n1$" + Cp(u"Полка 2") + "\r\n";

struct Found {
    Kind kind;
    std::string file;
    int line;
};

// Keeps the report's order, so comparing the result with an expected list checks the sequence of
// problems as well as their content. Details such as found, expected and errnum are dropped and
// need checks of their own.
std::vector<Found> Problems(const LoadReport& report) {
    std::vector<Found> found;
    for (const LoadProblem& p : report.problems) found.push_back({p.kind, p.file, p.line});
    return found;
}

// Comparing vectors of Found in EXPECT_EQ needs this operator; it is found through the namespace
// of Found.
bool operator==(const Found& a, const Found& b) {
    return a.kind == b.kind && a.file == b.file && a.line == b.line;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it a
// Found would be shown as raw bytes.
void PrintTo(const Found& f, std::ostream* os) {
    *os << "{kind " << static_cast<int>(f.kind) << ", " << f.file << ", line " << f.line << "}";
}

class DataFilesTest : public ::testing::Test {
  protected:
    // Loads a book file beside the standard genre and shelf tables.
    LoadReport LoadBooks(const std::string& bookBytes) {
        // All three files are rewritten on each call, so a test may call this in a loop: the same
        // catalogue is loaded again from fresh files.
        dir.Write(kBookFileName, bookBytes);
        dir.Write(kJanrFileName, kGenres);
        dir.Write(kPolkaFileName, kShelves);
        return LoadBase(catalogue, files);
    }

    // Must stay declared before files, whose initializer calls dir.path(). Members are built in
    // declaration order and destroyed in reverse, so the directory also outlives the object that
    // works in it.
    TempCatalogueDir dir;
    CatalogueFiles files{dir.path()};
    Catalogue catalogue;
};

TEST_F(DataFilesTest, FormatsExactBytes) {
    catalogue.bookCount = 2;
    // Two books take four slots: records sit at 1 to bookCount, with slot 0 in front and one spare
    // slot behind.
    catalogue.books.resize(4);
    catalogue.books[1] = {1, Cp(u"Толстой Л.Н."), Cp(u"Война и мир"), 1978, {0, "x"}, {2, "y"}};
    // Negative and unknown numbers are written as they stand, and an empty title leaves two
    // separators side by side. Genre and shelf names, like "x" and "y" above, do not reach the
    // file; only their IDs do.
    catalogue.books[2] = {-7, "A", "", -1900, {-1, ""}, {12345, ""}};
    catalogue.books[3] = {99, "spare slot is never written", "", 0, {}, {}};
    EXPECT_EQ(FormatBookFile(catalogue), "2\r\n1$" + Cp(u"Толстой Л.Н.") + "$" + Cp(u"Война и мир") +
                                             "$1978$0$2\r\n-7$A$$-1900$-1$12345\r\n");

    Catalogue empty;
    EXPECT_EQ(FormatBookFile(empty), "0\r\n");
}

TEST_F(DataFilesTest, LoadsWellFormedFilesAndResolvesNames) {
    // These differ from what a fresh catalogue would be expected to hold, so the checks at the end
    // can tell a value left alone from one that was reset.
    catalogue.curRec = 5;
    catalogue.mode = 3;
    catalogue.activeBook.NAME = "kept";
    files.NoteBackupTaken();
    LoadReport report =
        LoadBooks("2\r\n1$Author One$First title$1900$0$1\r\n2$Author Two$Second title$2004$2$0\r\n");
    // The streamed part is evaluated only when the check fails, that is, when there is a problem
    // to take; front() on an empty list would be undefined.
    EXPECT_TRUE(report.ok()) << DescribeProblem(report.problems.front());

    ASSERT_EQ(catalogue.bookCount, 2);
    ASSERT_EQ(catalogue.books.size(), 4U);
    const cBook& first = catalogue.books[1];
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(first.AVTOR, "Author One");
    EXPECT_EQ(first.NAME, "First title");
    EXPECT_EQ(first.GOD, 1900);
    EXPECT_EQ(first.JANR.ID, 0);
    // The book file holds only the number 0; the name comes from the genre table, so the load has
    // to join the files.
    EXPECT_EQ(first.JANR.NAME, Cp(u"Роман"));
    EXPECT_EQ(first.POLKA.ID, 1);
    EXPECT_EQ(first.POLKA.NAME, Cp(u"Полка 2"));
    EXPECT_EQ(catalogue.books[2].JANR.NAME, Cp(u"Сказки"));
    EXPECT_EQ(catalogue.books[2].POLKA.NAME, Cp(u"Полка 1"));
    // Slot 0 and the spare slot are clean.
    for (std::size_t slot : {0U, 3U}) {
        const cBook& b = catalogue.books[slot];
        EXPECT_TRUE(b.ID == 0 && b.AVTOR.empty() && b.NAME.empty() && b.GOD == 0 && b.JANR.ID == 0 &&
                    b.JANR.NAME.empty() && b.POLKA.ID == 0 && b.POLKA.NAME.empty())
            << "slot " << slot;
    }

    ASSERT_EQ(catalogue.janrMax, 2);  // a header of 2 means three genres
    ASSERT_EQ(catalogue.janrs.size(), 3U);
    EXPECT_EQ(catalogue.janrs[1].ID, 1);
    EXPECT_EQ(catalogue.janrs[1].NAME, Cp(u"Поэзия"));
    EXPECT_EQ(catalogue.polkaMax, 1);
    ASSERT_EQ(catalogue.polkas.size(), 2U);

    // The run's state is not the load's business.
    EXPECT_EQ(catalogue.curRec, 5);
    EXPECT_EQ(catalogue.mode, 3);
    EXPECT_EQ(catalogue.activeBook.NAME, "kept");
    EXPECT_TRUE(files.BackupTaken());
}

TEST_F(DataFilesTest, LineEndsAreReadAlike) {
    const char* variants[] = {
        "2\r\n1$A$T$1900$1$1\r\n2$B$U$1901$2$0\r\n",  // CR LF
        "2\n1$A$T$1900$1$1\n2$B$U$1901$2$0\n",        // LF only
        "2\r\n1$A$T$1900$1$1\r\n2$B$U$1901$2$0",      // no line end after the last line
        "2\n1$A$T$1900$1$1\r\n2$B$U$1901$2$0\n",      // mixed
    };
    for (const char* bytes : variants) {
        LoadReport report = LoadBooks(bytes);
        EXPECT_TRUE(report.ok()) << bytes;
        ASSERT_EQ(catalogue.bookCount, 2) << bytes;
        EXPECT_EQ(catalogue.books[2].AVTOR, "B");
        // The shelf is the last field, right beside the line end, so a badly handled ending would
        // show here first.
        EXPECT_EQ(catalogue.books[2].POLKA.ID, 0);
        EXPECT_EQ(catalogue.books[2].POLKA.NAME, Cp(u"Полка 1"));
        // Whatever line ends were read, the formatted file has CR LF after each line, the last one
        // included.
        EXPECT_EQ(FormatBookFile(catalogue), "2\r\n1$A$T$1900$1$1\r\n2$B$U$1901$2$0\r\n") << bytes;
    }
}

TEST_F(DataFilesTest, LoneCarriageReturnIsText) {
    // A CR belongs to the line end only when LF follows it directly. The one between A and B, and
    // the one before the separator, therefore stay in their fields.
    LoadReport report = LoadBooks("1\r\n1$A\rB$T\r$1900$1$1\r\n");
    EXPECT_TRUE(report.ok());
    ASSERT_EQ(catalogue.bookCount, 1);
    EXPECT_EQ(catalogue.books[1].AVTOR, "A\rB");
    EXPECT_EQ(catalogue.books[1].NAME, "T\r");
}

TEST_F(DataFilesTest, HeaderZeroIsAnEmptyCatalogue) {
    LoadReport report = LoadBooks("0\r\n");
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(catalogue.bookCount, 0);
    // Slot 0 and the spare slot exist even without books: 0 + 2 = 2.
    EXPECT_EQ(catalogue.books.size(), 2U);
}

TEST_F(DataFilesTest, LongTextsAreCutAndTheRestOfTheLineStillReads) {
    for (std::size_t length : {179U, 180U, 300U, 358U, 359U, 1000U}) {
        const std::string author(length, 'a');
        // The final z marks the true end of the title. If it is still the last character after the
        // load, the title was kept whole; a b there means the tail was cut off.
        const std::string title = std::string(length - 1, 'b') + "z";
        LoadReport report = LoadBooks("1\r\n7$" + author + "$" + title + "$1950$2$1\r\n");
        ASSERT_EQ(catalogue.bookCount, 1) << length;
        const cBook& book = catalogue.books[1];
        EXPECT_EQ(book.AVTOR, std::string(std::min<std::size_t>(length, kFieldLimit), 'a')) << length;
        EXPECT_EQ(book.NAME.size(), std::min<std::size_t>(length, kFieldLimit)) << length;
        EXPECT_EQ(book.NAME.back(), length > kFieldLimit ? 'b' : 'z') << length;
        // The fields after the long texts show that reading resumes at the next separator. If the
        // cut-off tail were taken for the next field, the year, genre and shelf would shift.
        EXPECT_EQ(book.ID, 7);
        EXPECT_EQ(book.GOD, 1950) << length;
        EXPECT_EQ(book.JANR.ID, 2) << length;
        EXPECT_EQ(book.POLKA.ID, 1) << length;
        // Author and title are cut separately, so one line yields two problems of the same kind. A
        // text of exactly kFieldLimit bytes yields none.
        const std::vector<Found> expected =
            length > kFieldLimit
                ? std::vector<Found>{{Kind::TextCut, kBookFileName, 2}, {Kind::TextCut, kBookFileName, 2}}
                : std::vector<Found>{};
        EXPECT_EQ(Problems(report), expected) << length;
    }
}

TEST_F(DataFilesTest, TableLinesSplitAtTheFirstSeparator) {
    dir.Write(kBookFileName, "0\r\n");
    dir.Write(kJanrFileName, "3\r\n10$A$B\r\n11$\r\n12\r\n13$" + std::string(200, 'n') + "\r\n");
    dir.Write(kPolkaFileName, "-1\r\n");
    LoadReport report = LoadBase(catalogue, files);
    ASSERT_EQ(catalogue.janrMax, 3);
    EXPECT_EQ(catalogue.janrs[0].ID, 10);
    EXPECT_EQ(catalogue.janrs[0].NAME, "A$B");
    EXPECT_EQ(catalogue.janrs[1].NAME, "");
    EXPECT_EQ(catalogue.janrs[2].ID, 12);
    EXPECT_EQ(catalogue.janrs[2].NAME, "");
    EXPECT_EQ(catalogue.janrs[3].NAME, std::string(kFieldLimit, 'n'));
    EXPECT_EQ(catalogue.polkaMax, -1);  // a header of -1 is an empty table
    EXPECT_TRUE(catalogue.polkas.empty());
    EXPECT_EQ(Problems(report), (std::vector<Found>{{Kind::TooFewFields, kJanrFileName, 4},
                                                    {Kind::TextCut, kJanrFileName, 5}}));
}

// Broken files: what is loaded and what is reported.
struct BrokenBookFile {
    // Becomes the last part of the test's name, so it must be unique within the suite and contain
    // only letters and digits.
    const char* name;
    std::string bytes;
    std::string expectedSave;  // FormatBookFile after the load
    std::vector<Found> problems;
};

void PrintTo(const BrokenBookFile& c, std::ostream* os) { *os << c.name; }

// Takes LoadBooks and the catalogue from the fixture, and only the parameter access from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenBookFileTest : public DataFilesTest, public ::testing::WithParamInterface<BrokenBookFile> {};

TEST_P(BrokenBookFileTest, LoadsWhatIsThereAndReportsTheRest) {
    const BrokenBookFile& c = GetParam();
    LoadReport report = LoadBooks(c.bytes);
    EXPECT_EQ(FormatBookFile(catalogue), c.expectedSave);
    // The slot count must follow the books actually read: two records give 2 + 2 = 4, whether the
    // header promised 1 or 2000000000.
    EXPECT_EQ(catalogue.books.size(), static_cast<std::size_t>(catalogue.bookCount) + 2);
    EXPECT_LT(catalogue.books.capacity(), 100U);  // never sized from the header
    EXPECT_EQ(Problems(report), c.problems);
    for (const LoadProblem& p : report.problems) EXPECT_TRUE(DescribedWithFileAndLine(p));
}

const std::string kB = kBookFileName;

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBookFileTest,
    ::testing::Values(
        BrokenBookFile{"HeaderPromisesMore",
                       "2000000000\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       "2\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       {{Kind::CountMismatch, kB, 1}}},
        BrokenBookFile{"HeaderPromisesFewer",
                       "1\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       "2\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       {{Kind::CountMismatch, kB, 1}}},
        BrokenBookFile{"NegativeHeaderEmpty", "-5\r\n", "0\r\n", {}},
        BrokenBookFile{"NegativeHeaderWithBooks",
                       "-5\r\n1$A$T$1$0$0\r\n",
                       "1\r\n1$A$T$1$0$0\r\n",
                       {{Kind::CountMismatch, kB, 1}}},
        BrokenBookFile{"HeaderNotANumber",
                       "many\r\n1$A$T$1$0$0\r\n",
                       "1\r\n1$A$T$1$0$0\r\n",
                       {{Kind::BadHeader, kB, 1}}},
        BrokenBookFile{"HeaderTooLong",
                       "1" + std::string(180, ' ') + "\r\n1$A$T$1$0$0\r\n",
                       "1\r\n1$A$T$1$0$0\r\n",
                       {{Kind::BadHeader, kB, 1}}},
        BrokenBookFile{"EmptyFile", "", "0\r\n", {{Kind::BadHeader, kB, 1}}},
        BrokenBookFile{"TooFewFieldsDoNotSpoilTheNextLine",
                       "3\r\n1$A$T\r\n2$B$U$2$1$1\r\n3\r\n",
                       "3\r\n1$A$T$0$0$0\r\n2$B$U$2$1$1\r\n3$$$0$0$0\r\n",
                       {{Kind::TooFewFields, kB, 2}, {Kind::TooFewFields, kB, 4}}},
        BrokenBookFile{"TooManyFields",
                       "1\r\n1$A$T$1900$1$1x$99$7\r\n",
                       "1\r\n1$A$T$1900$1$1\r\n",
                       {{Kind::TooManyFields, kB, 2}}},
        BrokenBookFile{"EmptyLinesAreSkipped",
                       "2\r\n\r\n1$A$T$1$0$0\r\n\n2$B$U$2$0$0\r\n",
                       "2\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       {{Kind::EmptyLine, kB, 2}, {Kind::EmptyLine, kB, 4}}},
        // One empty line at the very end is harmless; more are not.
        BrokenBookFile{"EmptyLineAtTheEnd", "1\r\n1$A$T$1$0$0\r\n\r\n", "1\r\n1$A$T$1$0$0\r\n", {}},
        BrokenBookFile{"EmptyLinesAtTheEnd",
                       "1\r\n1$A$T$1$0$0\r\n\r\n \t\n",
                       "1\r\n1$A$T$1$0$0\r\n",
                       {{Kind::EmptyLine, kB, 3}, {Kind::EmptyLine, kB, 4}}},
        BrokenBookFile{"BlankLinesAreSkippedLikeEmptyOnes",
                       "2\r\n  \r\n1$A$T$1$0$0\r\n\t\n2$B$U$2$0$0\r\n",
                       "2\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n",
                       {{Kind::EmptyLine, kB, 2}, {Kind::EmptyLine, kB, 4}}},
        BrokenBookFile{
            "NumbersReadOnlyInPart",
            std::string("1\r\n1$A$T$19x7$$1\0"
                        "2\r\n",
                        20),
            "1\r\n1$A$T$19$0$1\r\n",
            {{Kind::NumberPartlyRead, kB, 2}, {Kind::EmptyNumber, kB, 2}, {Kind::NumberPartlyRead, kB, 2}}},
        BrokenBookFile{"ProblemsInLineOrder",
                       "3x\r\n\r\n1$A$T$1$9$0\r\n",
                       "1\r\n1$A$T$1$9$0\r\n",
                       {{Kind::BadHeader, kB, 1},
                        {Kind::CountMismatch, kB, 1},
                        {Kind::EmptyLine, kB, 2},
                        {Kind::GenreOutOfRange, kB, 3}}},
        BrokenBookFile{
            "GenreAndShelfOutOfRangeKeepTheirNumbers",
            "2\r\n1$A$T$1$3$0\r\n2$B$U$2$-1$2\r\n",
            "2\r\n1$A$T$1$3$0\r\n2$B$U$2$-1$2\r\n",
            {{Kind::GenreOutOfRange, kB, 2}, {Kind::GenreOutOfRange, kB, 3}, {Kind::ShelfOutOfRange, kB, 3}}},
        BrokenBookFile{"ByteOrderMark",
                       "\xEF\xBB\xBF"
                       "1\r\n1$A$T$1$0$0\r\n",
                       "1\r\n1$A$T$1$0$0\r\n",
                       {{Kind::Utf8ByteOrderMark, kB, 0}}},
        BrokenBookFile{"LongNumberField",
                       "1\r\n" + std::string(200, '1') + "$A$T$1$0$0\r\n",
                       "1\r\n2147483647$A$T$1$0$0\r\n",
                       {}}),
    [](const ::testing::TestParamInfo<BrokenBookFile>& info) { return std::string(info.param.name); });

TEST_F(DataFilesTest, OutOfRangeBookGetsEmptyNames) {
    // Genre 3 lies just past the table's 0 to 2, and shelf 7 is well past 0 to 1, so neither
    // number has a name to take.
    LoadBooks("1\r\n1$A$T$1$3$7\r\n");
    EXPECT_EQ(catalogue.books[1].JANR.NAME, "");
    EXPECT_EQ(catalogue.books[1].POLKA.NAME, "");
}

TEST_F(DataFilesTest, MissingFilesGiveAnEmptyCatalogue) {
    // Leftovers of an earlier state: the load must shrink these back to an empty catalogue even
    // though it finds no file to read.
    catalogue.bookCount = 3;
    catalogue.books.resize(5);
    LoadReport report = LoadBase(catalogue, files);
    EXPECT_EQ(catalogue.bookCount, 0);
    EXPECT_EQ(catalogue.books.size(), 2U);
    EXPECT_EQ(catalogue.janrMax, -1);
    EXPECT_TRUE(catalogue.janrs.empty());
    EXPECT_EQ(catalogue.polkaMax, -1);
    EXPECT_TRUE(catalogue.polkas.empty());
    EXPECT_EQ(Problems(report), (std::vector<Found>{{Kind::MissingFile, kJanrFileName, 0},
                                                    {Kind::MissingFile, kPolkaFileName, 0},
                                                    {Kind::MissingFile, kBookFileName, 0}}));
}

TEST_F(DataFilesTest, UnreadableFileIsReportedWithTheSystemsReason) {
    // A directory under the book file's name exists, so it is not reported as missing, yet reading
    // it fails with EISDIR.
    std::filesystem::create_directory(dir.path() / kBookFileName);
    dir.Write(kJanrFileName, kGenres);
    dir.Write(kPolkaFileName, kShelves);
    LoadReport report = LoadBase(catalogue, files);
    EXPECT_EQ(catalogue.bookCount, 0);
    // ASSERT rather than EXPECT, because the next line indexes the first problem and must not run
    // on an empty list.
    ASSERT_EQ(Problems(report), (std::vector<Found>{{Kind::UnreadableFile, kBookFileName, 0}}));
    EXPECT_EQ(report.problems[0].errnum, EISDIR);
}

TEST(DescribeProblemTest, NamesFileLineAndDetail) {
    // The braces set kind, file and line; the two counts are filled in afterwards and appear in
    // the text as 4 and 6.
    LoadProblem tooFew{Kind::TooFewFields, "bBook.tmw", 5};
    tooFew.found = 4;
    tooFew.expected = 6;
    EXPECT_EQ(DescribeProblem(tooFew),
              "bBook.tmw, строка 5: неверное число полей (4 вместо 6), недостающие поля оставлены пустыми");
    EXPECT_EQ(DescribeProblem({Kind::MissingFile, "bJanr.tmw", 0}), "bJanr.tmw: файл не найден");
}

TEST(LoadReportDetailTest, CountsAndPositionsAreNamed) {
    TempCatalogueDir dir;
    // Two faults in one file: the header promises 5 records but one follows, and genre 4 is
    // outside a table whose header 0 allows position 0 alone.
    dir.Write(kBookFileName, "5\r\n1$A$T$1$4$0\r\n");
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    LoadReport report = LoadBase(catalogue, files);
    // Stops the test here on any other count, since both entries are indexed below.
    ASSERT_EQ(report.problems.size(), 2U);
    EXPECT_EQ(DescribeProblem(report.problems[0]),
              "bBook.tmw, строка 1: число записей в первой строке не совпадает с числом строк "
              "(ожидалось 5, прочитано 1), прочитаны все строки");
    EXPECT_EQ(DescribeProblem(report.problems[1]),
              "bBook.tmw, строка 2: такого жанра нет в таблице жанров (позиция 4, в таблице 0..0), "
              "название жанра оставлено пустым");
}

}  // namespace
}  // namespace tomewise

namespace tomewise {
namespace {

// The table headers hold the highest position, and a header is told as what
// it is.
TEST(LoadReportDetailTest, TableHeadersAreToldAsTheHighestPosition) {
    // Only the header varies; the two genre rows behind it are the same in each case, and
    // described lists every expected message in order.
    struct Case {
        std::string header;
        std::vector<std::string> described;
    };
    // "-5" is a valid number that does not fit two rows, so only the mismatch is told. "0x10"
    // reads as 0 and stops at the x: the header is faulty, and 0 as highest position means 0 + 1 =
    // 1 row against 2 read, giving two messages. An empty header offers no number to compare, so
    // the mismatch is left out.
    const Case cases[] = {
        {"-5",
         {"bJanr.tmw, строка 1: наибольший номер в первой строке не совпадает с числом строк "
          "(в первой строке -5, прочитано 2), прочитаны все строки"}},
        {"0x10",
         {"bJanr.tmw, строка 1: в первой строке должен стоять наибольший номер записи, считая от 0 "
          "(после числа 0 стоят другие знаки)",
          "bJanr.tmw, строка 1: наибольший номер в первой строке не совпадает с числом строк "
          "(в первой строке 0, значит строк 1, прочитано 2), прочитаны все строки"}},
        {"",
         {"bJanr.tmw, строка 1: в первой строке должен стоять наибольший номер записи, считая от 0 (строка "
          "пуста)"}},
    };
    for (const Case& c : cases) {
        testing::TempCatalogueDir dir;
        dir.Write(kBookFileName, "0\r\n");
        dir.Write(kJanrFileName, c.header + "\r\n0$G\r\n1$H\r\n");
        dir.Write(kPolkaFileName, "-1\r\n");
        Catalogue catalogue;
        CatalogueFiles files(dir.path());
        std::vector<std::string> described;
        // Looping over a member of the returned report keeps the whole temporary alive until the
        // loop ends. An accessor function returning a reference to the list would not extend its
        // life that way in C++20 and earlier.
        for (const LoadProblem& p : LoadBase(catalogue, files).problems)
            described.push_back(DescribeProblem(p));
        EXPECT_EQ(described, c.described) << c.header;
        // The highest position comes from the rows read, 2 - 1 = 1, and not from the header, which
        // is wrong in all three cases.
        EXPECT_EQ(catalogue.janrMax, 1) << c.header;
    }
}

}  // namespace
}  // namespace tomewise
