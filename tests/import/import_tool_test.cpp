// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs the tomewise-import program (and tomewise-export for the round trip)
// on catalogues in temporary folders and checks the files it leaves, what it
// says and how it exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "store/folder_lock.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

std::string ReadPath(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kJanr = Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n");
const std::string kPolka = Cp(u"1\r\n0$Полка 1\r\n1$Кабинет\r\n");
const std::string kExportHeader = "ID,Автор(ы),Название,Год издания,Жанр/Область,Полка\r\n";

class ImportToolTest : public ::testing::Test {
  protected:
    ProgramRun Import(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return testing::RunProgram(TOMEWISE_IMPORT_PATH, args, dir.path(), env);
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : dir.Listing()) files[name] = dir.Read(name);
        return files;
    }
    // A catalogue of one book and the small tables; the CSV files tests
    // write go to a folder of their own.
    void WriteCatalogue(const std::string& book = "1\r\n1$A$T$1950$1$0\r\n") {
        dir.Write("bBook.tmw", book);
        dir.Write("bJanr.tmw", kJanr);
        dir.Write("bPolka.tmw", kPolka);
    }
    std::string Csv(const std::string& bytes) {
        csvDir.Write("in.csv", bytes);
        return (csvDir.path() / "in.csv").string();
    }

    TempCatalogueDir dir;
    TempCatalogueDir csvDir;
};

TEST_F(ImportToolTest, ExportThenImportIntoAnEmptyCatalogueGivesTheSameBooks) {
    const std::filesystem::path sample = TOMEWISE_SAMPLE_DIR;
    const ProgramRun exported = testing::RunProgram(
        TOMEWISE_EXPORT_PATH, {"--dir", sample.string(), "--output", "books.csv"}, csvDir.path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const char* table : {"bJanr.tmw", "bPolka.tmw"}) {
        std::filesystem::copy_file(sample / table, dir.path() / table);
    }
    dir.Write("bBook.tmw", "0\r\n");

    const ProgramRun run = Import({(csvDir.path() / "books.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;

    // The same lines, numbered 1..N in the order of the file.
    std::istringstream original(ReadPath(sample / "bBook.tmw"));
    std::string line;
    std::getline(original, line);
    std::string expected = line + "\n";
    for (int id = 1; std::getline(original, line); ++id) {
        expected += std::to_string(id) + line.substr(line.find('$')) + "\n";
    }
    std::string imported = dir.Read("bBook.tmw");
    EXPECT_EQ(imported, expected);
    EXPECT_EQ(dir.Read("bBook.tmw.bak"), "0\r\n");
    EXPECT_EQ(dir.Read("bJanr.tmw"), ReadPath(sample / "bJanr.tmw"));

    // And exporting that again gives back the first export, numbers apart
    // (the sample is numbered 1..N already).
    const ProgramRun again = testing::RunProgram(TOMEWISE_EXPORT_PATH, {}, dir.path());
    EXPECT_EQ(again.out, csvDir.Read("books.csv"));
}

TEST_F(ImportToolTest, BooksAreNumberedOnFromTheCountAndOnlyTheBookFileChanges) {
    WriteCatalogue();
    const auto before = Files();
    const ProgramRun run =
        Import({Csv(kExportHeader + "77,\"Пушкин, А.С.\",\"Сказка о \"\"рыбаке\"\"\",1835,сКАЗКИ,кабинет\r\n"
                                    ",Лермонтов,Парус,1832,Поэзия,Полка 1\r\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Добавлено книг: 2 (номера 2..3)"), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("bBook.tmw"),
              "3\r\n1$A$T$1950$1$0\r\n" + Cp(u"2$Пушкин, А.С.$Сказка о \"рыбаке\"$1835$2$1\r\n"
                                             u"3$Лермонтов$Парус$1832$1$0\r\n"));
    EXPECT_EQ(dir.Read("bBook.tmw.bak"), before.at("bBook.tmw"));
    EXPECT_EQ(dir.Read("bJanr.tmw"), kJanr);
    EXPECT_EQ(dir.Read("bPolka.tmw"), kPolka);
    EXPECT_EQ(dir.Listing().size(), 4U);
}

TEST_F(ImportToolTest, ASpreadsheetsSemicolonWindows1251FileImports) {
    WriteCatalogue("0\r\n");
    // Columns in another order, short captions, an unnamed empty column, a
    // trailing empty row, and a genre the table lacks.
    const std::string csv =
        Cp(u"Полка;Год;Название;Автор;Жанр;\r\n"
           u"Кабинет;1869;\"Война и мир; том 1\";Толстой Л.Н.;Роман;\r\n"
           u"Полка 1;  1999 ;Ёжик;Козлов;Детская литература;\r\n"
           u";;;;;\r\n");
    const auto before = Files();
    const ProgramRun refused = Import({Csv(csv)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("in.csv, строка 3, столбец «Жанр»: «Детская литература» нет в bJanr.tmw"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--add-missing"), std::string::npos);
    EXPECT_EQ(Files(), before);

    const ProgramRun run = Import({"--add-missing", Csv(csv)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Добавлен жанр: Детская литература"), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("bBook.tmw"), Cp(u"2\r\n1$Толстой Л.Н.$Война и мир; том 1$1869$0$1\r\n"
                                        u"2$Козлов$Ёжик$1999$3$0\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw"), Cp(u"3\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n3$Детская литература\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), kJanr);
    EXPECT_EQ(dir.Read("bPolka.tmw"), kPolka);
    EXPECT_FALSE(dir.Exists("bPolka.tmw.bak"));
}

TEST_F(ImportToolTest, EveryBadRowIsReportedAndNothingIsWritten) {
    WriteCatalogue();
    struct BadRow {
        std::string row;  // author, title, year, genre, shelf
        std::string report;
    };
    const std::vector<BadRow> bad = {
        {",Title,1900,Роман,Полка 1", "столбец «Автор»: пусто"},
        {"Author,,1900,Роман,Полка 1", "столбец «Название»: пусто"},
        {"A$B,Title,1900,Роман,Полка 1", "столбец «Автор»: знак «$»"},
        {"Author,\"two\nlines\",1900,Роман,Полка 1", "столбец «Название»: перевод строки"},
        {"Author,日本,1900,Роман,Полка 1", "столбец «Название»: символа «日» нет в кодировке Windows-1251"},
        {std::string(180, 'a') + ",Title,1900,Роман,Полка 1", "столбец «Автор»: текст длиннее 179 символов"},
        {"Author,Title,nineteen,Роман,Полка 1", "столбец «Год»: год должен быть целым числом"},
        {"Author,Title,,Роман,Полка 1", "столбец «Год»: год должен быть целым числом"},
        {"Author,Title,99999999999,Роман,Полка 1", "столбец «Год»: год должен быть целым числом"},
        {"Author,Title,1900,Роман,Полка 9", "столбец «Полка»: «Полка 9» нет в bPolka.tmw"},
        {"Author,Title,1900", "столбец «Жанр»: в строке нет этого поля"},
        {"Author,Title,1900,Роман,Полка 1,extra", "столбец «№6»"},
    };
    std::string csv = "Автор,Название,Год,Жанр,Полка\n";
    std::vector<int> lines;
    int line = 2;
    for (const BadRow& row : bad) {
        csv += "Good,Row,2000,Поэзия,Кабинет\n";
        ++line;
        lines.push_back(line);
        csv += row.row + "\n";
        ++line;  // a spreadsheet's row, however many lines its cells take
    }
    const auto before = Files();
    for (const char* mode : {"--dry-run", "--add-missing"}) {
        const ProgramRun run = Import({mode, Csv(csv)});
        EXPECT_EQ(run.status, 1) << mode;
        for (std::size_t i = 0; i < bad.size(); ++i) {
            if (std::string(mode) == "--add-missing" &&
                bad[i].report.find("нет в bPolka") != std::string::npos) {
                continue;  // that one is added then
            }
            const std::string expected = "in.csv, строка " + std::to_string(lines[i]) + ", " + bad[i].report;
            EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
        }
        EXPECT_EQ(run.err.find("строка 2,"), std::string::npos) << run.err;  // good rows are not named
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(ImportToolTest, ADryRunTellsWhatWouldBeAddedAndWritesNothing) {
    WriteCatalogue();
    const auto before = Files();
    const ProgramRun run = Import({"--dry-run", "--add-missing",
                                   Csv("\xEF\xBB\xBF"
                                       "Author,Title,Year,Genre,Shelf\r\nГоголь,Нос,1836,роман,Чердак\r\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "2\tГоголь\tНос\t1836\tРоман\tЧердак\n"
              "Будет добавлена полка: Чердак\n"
              "Будет добавлено книг: 1 (номера 2..2). Каталог не изменён.\n");
    EXPECT_EQ(Files(), before);
}

TEST_F(ImportToolTest, RefusesAFileOrACatalogueItCannotTrust) {
    struct Case {
        const char* name;
        std::string book;  // the book file; empty for none of the three files
        std::string csv;
        std::string says;
    };
    const std::string good = "Автор,Название,Год,Жанр,Полка\nA,B,1900,Роман,Полка 1\n";
    const std::vector<Case> cases = {
        {"no catalogue", "", good, "tomewise-tables init"},
        {"a damaged book file", "2\r\n1$A$T$1950$1$0\r\n2$short\r\n", good, "bBook.tmw, строка 3"},
        {"an unknown column, strictly", "0\r\n", "Автор,Название,Год,Жанр,Полка,Цена,ISBN\n",
         "неизвестные столбцы: «Цена», «ISBN»; известные столбцы: ID, Автор(ы), Название, Год издания, "
         "Жанр/Область, Полка (ID, Author, Title, Year, Genre, Shelf)"},
        {"a missing column", "0\r\n", "Автор,Название,Жанр,Полка\nA,B,Роман,Полка 1\n",
         "нет столбцов: «Год издания»"},
        {"a column twice", "0\r\n", "Автор,Автор(ы),Название,Год,Жанр,Полка\n", "указан дважды"},
        {"an empty file", "0\r\n", "", "нет строки заголовка"},
        {"an unclosed quote", "0\r\n", good + "\"A,B,1900,Роман,Полка 1\n",
         "in.csv, строка 3: кавычка не закрыта"},
    };
    for (const Case& c : cases) {
        TempCatalogueDir folder;
        if (!c.book.empty()) {
            folder.Write("bBook.tmw", c.book);
            folder.Write("bJanr.tmw", kJanr);
            folder.Write("bPolka.tmw", kPolka);
        }
        const std::set<std::string> listing = folder.Listing();
        const ProgramRun run =
            testing::RunProgram(TOMEWISE_IMPORT_PATH, {"--strict", Csv(c.csv)}, folder.path());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(folder.Listing(), listing) << c.name;
        if (!c.book.empty()) {
            EXPECT_EQ(folder.Read("bBook.tmw"), c.book) << c.name;
        }
    }

    WriteCatalogue();
    const auto before = Files();
    const ProgramRun missing = Import({"absent.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("absent.csv: "), std::string::npos) << missing.err;
    {
        Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        ASSERT_TRUE(lock.ok());
        const ProgramRun locked = Import({Csv(good)});
        EXPECT_EQ(locked.status, 1);
        EXPECT_NE(locked.err.find("уже открыт"), std::string::npos) << locked.err;
    }
    EXPECT_EQ(Files(), before);
}

TEST_F(ImportToolTest, CommandLineMistakesAreUsageErrorsAndHelpIsBilingual) {
    WriteCatalogue();
    const auto before = Files();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"a.csv", "b.csv"}, {"--merge", "a.csv"}, {"--dir"}}) {
        const ProgramRun run = Import(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("tomewise-import [--dir"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Files(), before);
    const ProgramRun russian = Import({"--help"}, {"LANG=ru_RU.UTF-8", "LC_ALL=", "LC_MESSAGES="});
    EXPECT_EQ(russian.status, 0);
    EXPECT_NE(russian.out.find("КОД ВОЗВРАТА"), std::string::npos);
    const ProgramRun english = Import({"-h"}, {"LC_ALL=en_US.UTF-8"});
    EXPECT_EQ(english.status, 0);
    EXPECT_NE(english.out.find("EXIT STATUS"), std::string::npos);
    EXPECT_NE(english.out.find("--add-missing"), std::string::npos);
}

TEST_F(ImportToolTest, TheExampleFileImportsIntoANewCatalogue) {
    ASSERT_EQ(testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, dir.path()).status, 0);
    const ProgramRun run = Import({TOMEWISE_EXAMPLE_CSV});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::RunProgram(TOMEWISE_EXPORT_PATH, {}, dir.path()).status, 0);
}

}  // namespace
}  // namespace tomewise
