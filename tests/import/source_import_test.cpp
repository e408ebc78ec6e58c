// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import run on the exports of other catalogue programs, written
// byte for byte as their documented layouts have them (tests/import/sources):
// told by their columns, whatever the file's name, and summed up with what
// they leave behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

// Runs the import program on source files and compares its exit status, its output and the
// catalogue's tables with texts written out here. Import copies a fixture into one temporary
// directory and runs the program against another, where SetUp has put an empty book table, three
// genres and two shelves. Expected book rows hold the number, authors, title, year, genre number
// and shelf number, so they depend on the order of those tables. The first test rewrites the
// tables before each case, while the second carries one catalogue through all its runs.
const std::filesystem::path kSources = TOMEWISE_SOURCE_FILES;

class SourceImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first line of each table is its highest number, not a count: genres and shelves
        // start at 0, so three genres have 2 there, while books start at 1 and 0 means none.
        dir.Write("bBook.tmw", "0\r\n");
        dir.Write("bJanr.tmw", Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n"));
        dir.Write("bPolka.tmw", Cp(u"1\r\n0$Полка 1\r\n1$Кабинет\r\n"));
    }
    // The fixture copied under another name, so that only its content can tell it.
    ProgramRun Import(const std::string& fixture, const std::string& name, std::vector<std::string> args) {
        // Overwriting is needed because one test imports a fixture as c.csv several times, and
        // copy_file would otherwise fail on the second copy.
        std::filesystem::copy_file(kSources / fixture, files.path() / name,
                                   std::filesystem::copy_options::overwrite_existing);
        args.push_back((files.path() / name).string());
        return testing::RunProgram(TOMEWISE_IMPORT_PATH, args, dir.path());
    }

    TempCatalogueDir dir;
    TempCatalogueDir files;
};

TEST_F(SourceImportTest, EachSourceIsToldByItsColumnsAndBringsItsBooks) {
    struct Case {
        const char* fixture;
        const char* name;  // never the source's own extension alone
        std::vector<std::string> args;
        std::string out;
        std::string books;
    };
    const std::vector<Case> cases = {
        {"goodreads_library_export.csv",
         "export.txt",
         {},
         "Источник: Goodreads\n"
         "Текст не из Windows-1251 заменён (книг: 1):\n"
         "  строка 5: «Gödel, Escher, Bach: an Eternal Golden Braid» → «Godel, Escher, Bach: an Eternal "
         "Golden "
         "Braid»\n"
         "не перенесено: ISBN у 3 книг, оценки у 2 книг, даты чтения у 1 книги, отзывы и заметки у 1 книги, "
         "издательство у 4 книг, списки и метки у 1 книги\n"
         "Добавлено книг: 4 (номера 1..4).\n",
         Cp(u"4\r\n1$Suzanne Collins$The Hunger Games (The Hunger Games, #1)$2008$0$0\r\n"
            u"2$Terry Pratchett, Neil Gaiman$Good Omens$1990$0$0\r\n"
            u"3$Михаил Булгаков$Мастер и Маргарита$2002$0$0\r\n"
            u"4$Douglas R. Hofstadter$Godel, Escher, Bach: an Eternal Golden Braid$1999$0$0\r\n")},
        {"librarything_export.tsv",
         "library.csv",
         {"--shelf", "кабинет"},
         "Источник: LibraryThing\n"
         "Текст не из Windows-1251 заменён (книг: 1):\n"
         "  строка 3: «Καζαντζάκης, Νίκος» → «Kazantzakis, Nikos», «Βίος και Πολιτεία του Αλέξη Ζορμπά» → "
         "«Vios kai Politeia tou Alexi Zormpa»\n"
         "не перенесено: ISBN у 1 книги, оценки у 1 книги, даты чтения у 1 книги, отзывы и заметки у 1 "
         "книги, "
         "издательство у 1 книги, выдача у 1 книги, списки и метки у 1 книги\n"
         "Добавлено книг: 3 (номера 1..3).\n",
         Cp(u"3\r\n1$Tolstoy, Leo, Maude, Louise, Maude, Aylmer$War and Peace$1869$0$1\r\n"
            u"2$Kazantzakis, Nikos$Vios kai Politeia tou Alexi Zormpa$1946$1$1\r\n"
            u"3$Пушкин, Александр$Сказки$0$0$1\r\n")},
        {"calibre_catalog.csv",
         "calibre.tsv",
         {"--genre", "Поэзия"},
         "Источник: calibre\n"
         "Текст не из Windows-1251 заменён (книг: 1):\n"
         "  строка 3: «Momo oder Die seltsame Geschichte von den Zeit-Dieben und von dem Kind, das den "
         "Menschen "
         "die gestohlene Zeit zurückbrachte» → «Momo oder Die seltsame Geschichte von den Zeit-Dieben und "
         "von "
         "dem Kind, das den Menschen die gestohlene Zeit zuruckbrachte»\n"
         "не перенесено: ISBN у 1 книги, оценки у 1 книги, отзывы и заметки у 1 книги, серии у 1 книги, "
         "издательство у 1 книги, обложки у 1 книги, списки и метки у 1 книги\n"
         "Добавлено книг: 3 (номера 1..3).\n",
         Cp(u"3\r\n1$Neil Gaiman, Terry Pratchett$Good Omens$2006$2$0\r\n"
            u"2$Michael Ende$Momo oder Die seltsame Geschichte von den Zeit-Dieben und von dem Kind, das den "
            u"Menschen die gestohlene Zeit zuruckbrachte$0$1$0\r\n"
            u"3$Михаил Булгаков$Собачье сердце$1967$0$0\r\n")},
    };
    for (const Case& c : cases) {
        // Earlier cases have added books, and the next ones expect numbers from 1 again. For the
        // first case this only repeats the framework's own call.
        SetUp();
        const ProgramRun run = Import(c.fixture, c.name, c.args);
        ASSERT_EQ(run.status, 0) << c.fixture << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.fixture;
        EXPECT_EQ(run.err, "") << c.fixture;
        EXPECT_EQ(dir.Read("bBook.tmw"), c.books) << c.fixture;
    }
}

TEST_F(SourceImportTest, GenresFromTagsNeedAddMissingAndStrictRefusesTransliteration) {
    const std::string before = dir.Read("bBook.tmw");
    // A source forced on a file that is not one names the columns it lacks.
    const ProgramRun forced = Import("goodreads_library_export.csv", "g.csv", {"--from", "calibre"});
    EXPECT_EQ(forced.status, 1);
    EXPECT_NE(
        forced.err.find("g.csv, строка 1: в заголовке нет столбцов calibre: «title», «authors»; ничего не "
                        "импортировано"),
        std::string::npos)
        << forced.err;

    // The first test imports this fixture with its Greek text transliterated; --strict refuses it
    // instead. The character in the message is a Greek capital kappa, not the Latin K, and
    // retyping it would break the match.
    const ProgramRun strict = Import("librarything_export.tsv", "l.tsv", {"--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("l.tsv, строка 3, столбец «Primary Author»: символа «Κ» нет в кодировке "
                              "Windows-1251"),
              std::string::npos)
        << strict.err;
    EXPECT_EQ(dir.Read("bBook.tmw"), before);

    // calibre's first tag is its genre: one the table lacks is named, or added.
    dir.Write("bJanr.tmw", Cp(u"0\r\n0$Роман\r\n"));
    // Must come before the --add-missing run, which puts «Сказки» into the table and would leave
    // nothing unknown.
    const ProgramRun unknown = Import("calibre_catalog.csv", "c.csv", {});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("c.csv, строка 2, столбец «tags»: «Сказки» нет в bJanr.tmw"),
              std::string::npos)
        << unknown.err;
    EXPECT_EQ(dir.Read("bBook.tmw"), before);
    const ProgramRun added = Import("calibre_catalog.csv", "c.csv", {"--add-missing"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("Добавлен жанр: Сказки\n"), std::string::npos) << added.out;
    // The new genre takes the next number, 1, and the first line rises from 0 to 1 with it.
    EXPECT_EQ(dir.Read("bJanr.tmw"), Cp(u"1\r\n0$Роман\r\n1$Сказки\r\n"));

    // An unknown option value ends with status 2, while the refused files above end with 1.
    const ProgramRun bad = Import("calibre_catalog.csv", "c.csv", {"--from", "tellico-ish"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("неизвестный источник «tellico-ish»; подходят tomewise, goodreads, librarything, "
                           "calibre, tellico, gcstar"),
              std::string::npos)
        << bad.err;
}

TEST_F(SourceImportTest, EveryChangedBookIsCountedAndTheFirstHundredListed) {
    std::string csv = "Автор,Название,Год,Жанр,Полка\n";
    for (int i = 1; i <= 105; ++i) {
        csv += "Émile " + std::to_string(i) + ",Título,1900,Роман,Полка 1\n";
    }
    files.Write("many.csv", csv);
    const ProgramRun run =
        testing::RunProgram(TOMEWISE_IMPORT_PATH, {(files.path() / "many.csv").string()}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Текст не из Windows-1251 заменён (книг: 105):\n"
                           "  строка 2: «Émile 1» → «Emile 1», «Título» → «Titulo»\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  строка 101: «Émile 100» → «Emile 100», «Título» → «Titulo»\n  и ещё 5\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("строка 102:"), std::string::npos);
}

}  // namespace
}  // namespace tomewise
