// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-export --format tellico|gcstar|goodreads, read back by
// tomewise-import: a catalogue numbered in order comes back byte for byte
// through Tellico's and GCstar's files, whatever its texts hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

// Texts XML must escape, or fold in an attribute, a year before the era and
// none at all, a genre and shelf other than the first.
void WriteTrickyCatalogue(TempCatalogueDir& dir) {
    // The first line holds the number of books; each record is number, author, title, year, genre
    // number and shelf number, split by "$". Book 3's title has two spaces in front, one behind
    // and double ones inside, so trimming or folding would show. The numbers run 1..5 because an
    // import without --keep-ids gives those to an empty catalogue, and the tests compare whole
    // files.
    dir.Write("bBook.tmw", Cp(u"5\r\n"
                              u"1$Ильф И., Петров Е.$Двенадцать стульев$1928$0$0\r\n"
                              u"2$<b>&amp;$\"Кавычки\" & 'апостроф' <тег>$-500$1$1\r\n"
                              u"3$Таб\tв середине$  пробелы  по  краям $0$2$1\r\n"
                              u"4$Ёж$№ 5 — «ёлки» “x” ‘y’$2024$1$0\r\n"
                              u"5$=ФОРМУЛА()$-минус$1$0$1\r\n"));
    // Unlike the book file's, the first line of these two tables is the highest number in use: 2
    // stands over the three genres 0, 1 and 2.
    dir.Write("bJanr.tmw", Cp(u"2\r\n0$Роман\r\n1$Поэзия & проза\r\n2$<Сказки>\r\n"));
    dir.Write("bPolka.tmw", Cp(u"1\r\n0$Полка 1\r\n1$Кабинет \"верх\"\r\n"));
}

// The program runs in the catalogue's own folder, so a bare name after --output lands there and
// the tests can read it back through the same object.
ProgramRun Export(const TempCatalogueDir& dir, const std::vector<std::string>& args) {
    return testing::RunProgram(TOMEWISE_EXPORT_PATH, args, dir.path());
}

TEST(FormatExportTest, TellicoAndGcstarFilesComeBackByteForByte) {
    for (const char* format : {"tellico", "gcstar"}) {
        TempCatalogueDir source;
        WriteTrickyCatalogue(source);
        // The import below gets this path and no --format, so it has to tell the kind of file for
        // itself.
        const std::string file = std::string("books.") + (std::string(format) == "tellico" ? "tc" : "gcs");
        const ProgramRun exported = Export(source, {"--format", format, "--output", file});
        ASSERT_EQ(exported.status, 0) << format << ": " << exported.err;
        if (std::string(format) == "tellico") {
            EXPECT_TRUE(source.Read(file).starts_with("PK\x03\x04")) << "a .tc file is a zip archive";
        }

        TempCatalogueDir target;
        // A count of 0 makes a valid catalogue without books, so the imported ones are numbered
        // 1..5 again.
        target.Write("bBook.tmw", "0\r\n");
        // Book records hold genres and shelves as numbers into these tables, so the target needs
        // the same tables for its records to come out equal.
        target.Write("bJanr.tmw", source.Read("bJanr.tmw"));
        target.Write("bPolka.tmw", source.Read("bPolka.tmw"));
        const ProgramRun imported =
            testing::RunProgram(TOMEWISE_IMPORT_PATH, {(source.path() / file).string()}, target.path());
        ASSERT_EQ(imported.status, 0) << format << ": " << imported.err;
        EXPECT_EQ(target.Read("bBook.tmw"), source.Read("bBook.tmw")) << format;
        EXPECT_EQ(target.Read("bJanr.tmw"), source.Read("bJanr.tmw")) << format;
    }
}

// A Tellico file keeps every book's own number, so that with --keep-ids a
// catalogue numbered in any way (out of order, 0, negative, twice) comes
// back byte for byte.
TEST(FormatExportTest, ATellicoFileKeepsTheBooksNumbersForKeepIds) {
    TempCatalogueDir source;
    WriteTrickyCatalogue(source);
    // Replaces the book file just written and keeps its two tables. Numbering afresh would change
    // four of the five records: 712, 0, -3 and the second 712 would become 1 to 4, while 5 stands
    // in fifth place already.
    source.Write("bBook.tmw", Cp(u"5\r\n"
                                 u"712$Ильф И., Петров Е.$Двенадцать стульев$1928$0$0\r\n"
                                 u"0$Ёж$№ 5$2024$1$0\r\n"
                                 u"-3$Минус$Три$1$0$1\r\n"
                                 u"712$Ещё раз$Тот же номер$1950$2$1\r\n"
                                 u"5$Пятый$На своём месте$0$1$1\r\n"));
    const ProgramRun exported = Export(source, {"--format", "tellico", "--output", "books.tc"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    TempCatalogueDir target;
    target.Write("bBook.tmw", "0\r\n");
    target.Write("bJanr.tmw", source.Read("bJanr.tmw"));
    target.Write("bPolka.tmw", source.Read("bPolka.tmw"));
    const ProgramRun imported = testing::RunProgram(
        TOMEWISE_IMPORT_PATH, {"--keep-ids", (source.path() / "books.tc").string()}, target.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(target.Read("bBook.tmw"), source.Read("bBook.tmw"));
}

// This format brings back less than the other two: book 3's title loses its outer spaces and keeps
// the double ones inside, and genre and shelf fall to number 0.
TEST(FormatExportTest, GoodreadsCsvHasItsColumnsAndReadsBackAsGoodreads) {
    TempCatalogueDir source;
    WriteTrickyCatalogue(source);
    const ProgramRun exported = Export(source, {"--format=goodreads"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string header =
        "Book Id,Title,Author,Author l-f,Additional Authors,ISBN,ISBN13,My Rating,Average Rating,Publisher,"
        "Binding,Number of Pages,Year Published,Original Publication Year,Date Read,Date Added,Bookshelves,"
        "Bookshelves with positions,Exclusive Shelf,My Review,Spoiler,Private Notes,Read Count,Owned "
        "Copies\r\n";
    ASSERT_TRUE(exported.out.starts_with(header)) << exported.out;
    // Book 5 along the columns: Book Id empty, title, author, four empty columns, My Rating 0,
    // four more empty, Year Published 1. The title comes before the author, the other way round
    // than in the catalogue, and nothing is put before their leading "-" and "=".
    EXPECT_NE(exported.out.find("\r\n,\"-минус\",\"=ФОРМУЛА()\",,,,,0,,,,,1,"), std::string::npos)
        << exported.out;
    // Book 2, the one with genre 1 and shelf 1. Their names travel in Private Notes, with the
    // quotes of the shelf's name doubled; Read Count stays empty and Owned Copies is 1.
    EXPECT_NE(exported.out.find(",\"Жанр: Поэзия & проза; полка: Кабинет \"\"верх\"\"\",,1\r\n"),
              std::string::npos)
        << exported.out;

    TempCatalogueDir target;
    target.Write("bBook.tmw", "0\r\n");
    target.Write("bJanr.tmw", source.Read("bJanr.tmw"));
    target.Write("bPolka.tmw", source.Read("bPolka.tmw"));
    target.Write("export.csv", exported.out);
    const ProgramRun imported = testing::RunProgram(TOMEWISE_IMPORT_PATH, {"export.csv"}, target.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The notes column of each exported book carries its genre and shelf, which is why all 5 books
    // are counted as having notes left behind.
    EXPECT_NE(imported.out.find("Источник: Goodreads\nне перенесено: отзывы и заметки у 5 книг\n"),
              std::string::npos)
        << imported.out;
    // Titles, authors and years come back; genre and shelf are the tables' first.
    EXPECT_EQ(target.Read("bBook.tmw"), Cp(u"5\r\n"
                                           u"1$Ильф И., Петров Е.$Двенадцать стульев$1928$0$0\r\n"
                                           u"2$<b>&amp;$\"Кавычки\" & 'апостроф' <тег>$-500$0$0\r\n"
                                           u"3$Таб\tв середине$пробелы  по  краям$0$0$0\r\n"
                                           u"4$Ёж$№ 5 — «ёлки» “x” ‘y’$2024$0$0\r\n"
                                           u"5$=ФОРМУЛА()$-минус$1$0$0\r\n"));
}

TEST(FormatExportTest, AWrongFormatOrACsvOptionElsewhereIsAUsageError) {
    TempCatalogueDir source;
    WriteTrickyCatalogue(source);
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // A format given twice is refused even though both values agree; that message is checked just
    // for naming the option.
    const std::vector<Case> cases = {
        {{"--format", "xml"}, "неизвестный формат «xml»; подходят csv, html, tellico, gcstar, goodreads"},
        {{"--format", "tellico", "--excel"}, "--excel бывает только у --format csv"},
        {{"--format", "gcstar", "--format", "gcstar"}, "--format"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Export(source, c.args);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The three files are the catalogue's own: a refused command leaves nothing beside them.
        EXPECT_EQ(source.Listing().size(), 3U);
    }
    // csv is the default's own name.
    EXPECT_EQ(Export(source, {"--format", "csv"}).out, Export(source, {}).out);
}

}  // namespace
}  // namespace tomewise
