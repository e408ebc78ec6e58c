// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs the tomewise-import program (and tomewise-export for the round trip)
// on catalogues in temporary folders and checks the files it leaves, what it
// says and how it exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "iconv_bytes.h"
#include "platform/utf8_path.h"
#include "program_run.h"
#include "store/folder_lock.h"
#include "system_faults.h"
#include "temp_catalogue_dir.h"
#include "texts/system_reason.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

// Reads the sample's files, which lie outside the temporary folders. Binary mode keeps each "\r\n"
// as it is on every system, as the tests compare bytes; a file that does not open gives an empty
// string.
std::string ReadPath(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line is the highest genre number, so an added genre gets 3 here and turns that line
// into 3. The shelves below follow the same rule.
const std::string kJanr = Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n");
const std::string kPolka = Cp(u"1\r\n0$Полка 1\r\n1$Кабинет\r\n");
// Starts with the ID column, so rows put under it begin with a number or with an empty field.
const std::string kExportHeader = "ID,Автор(ы),Название,Год издания,Жанр/Область,Полка\r\n";

// Each test gets two fresh folders: `dir` holds the catalogue and is where the import runs,
// `csvDir` holds the lists it reads. Kept apart, they let Files() and Listing() see the catalogue
// alone.
class ImportToolTest : public ::testing::Test {
  protected:
    // Without --dir the import works on the folder it runs in, so most tests give none. `env`
    // holds NAME=value settings for the program, used by the tests of the help's language.
    ProgramRun Import(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return testing::RunProgram(TOMEWISE_IMPORT_PATH, args, dir.path(), env);
    }
    // A snapshot of every file name and its bytes. Comparing one from before a run with one from
    // after catches a changed file as well as a new or missing one, such as a backup left by a run
    // that should write nothing.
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
    // Each call writes the same in.csv again, so a test has one list at a time; a path returned
    // earlier then leads to the new contents.
    std::string Csv(const std::string& bytes) {
        csvDir.Write("in.csv", bytes);
        return (csvDir.path() / "in.csv").string();
    }

    TempCatalogueDir dir;
    TempCatalogueDir csvDir;
};

TEST_F(ImportToolTest, ExportThenImportIntoAnEmptyCatalogueGivesTheSameBooks) {
    const std::filesystem::path sample = TOMEWISE_SAMPLE_DIR;
    // The sample is just read: --dir points at it, while the program runs in csvDir and leaves
    // books.csv there.
    const ProgramRun exported = testing::RunProgram(
        TOMEWISE_EXPORT_PATH, {"--dir", sample.string(), "--output", "books.csv"}, csvDir.path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const char* table : {"bJanr.tmw", "bPolka.tmw"}) {
        std::filesystem::copy_file(sample / table, dir.path() / table);
    }
    // The tables are copied but the book file is made empty, so every book in the result must come
    // from the CSV file.
    dir.Write("bBook.tmw", "0\r\n");

    const ProgramRun run = Import({(csvDir.path() / "books.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;

    // The same lines, numbered 1..N in the order of the file.
    std::istringstream original(ReadPath(sample / "bBook.tmw"));
    std::string line;
    std::getline(original, line);
    // std::getline drops the "\n" and keeps the "\r", so adding "\n" gives the count line back
    // whole.
    std::string expected = line + "\n";
    for (int id = 1; std::getline(original, line); ++id) {
        // The record's number is replaced by its place in the file, and all from the first "$" on
        // is kept: a third record "17$A$T..." would become "3$A$T...".
        expected += std::to_string(id) + line.substr(line.find('$')) + "\n";
    }
    std::string imported = dir.Read("bBook.tmw");
    EXPECT_EQ(imported, expected);
    // The backup holds the book file as it was before the import, here the empty one.
    EXPECT_EQ(dir.Read("bBook.tmw.bak"), "0\r\n");
    EXPECT_EQ(dir.Read("bJanr.tmw"), ReadPath(sample / "bJanr.tmw"));

    // And exporting that again gives back the first export, numbers apart
    // (the sample is numbered 1..N already).
    const ProgramRun again = testing::RunProgram(TOMEWISE_EXPORT_PATH, {}, dir.path());
    // One export went to a file through --output and the other to standard output; the bytes must
    // be the same either way.
    EXPECT_EQ(again.out, csvDir.Read("books.csv"));
}

TEST_F(ImportToolTest, BooksAreNumberedOnFromTheCountAndOnlyTheBookFileChanges) {
    WriteCatalogue();
    const auto before = Files();
    // Without --keep-ids the number 77 is passed over, and the one book already there makes the
    // new ones 2 and 3. «сКАЗКИ» and «кабинет» differ from the tables in letter case and must
    // still be found as genre 2 and shelf 1.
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
    // The three files and bBook.tmw.bak: the tables, being unchanged, get no backup, and no
    // temporary or lock file stays behind.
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
    // The second book's genre is not in the table, so without --add-missing the first book is not
    // stored either. The last row, made of separators, is passed over and not reported as a book
    // without an author.
    const ProgramRun refused = Import({Csv(csv)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("in.csv, строка 3, столбец «Жанр»: «Детская литература» нет в bJanr.tmw"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--add-missing"), std::string::npos);
    EXPECT_EQ(Files(), before);

    // The same list again, now with leave to add. The new genre gets 3, one above the highest; the
    // year «  1999 » is read without its spaces, and the semicolon inside the quoted title stays
    // text.
    const ProgramRun run = Import({"--add-missing", Csv(csv)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Добавлен жанр: Детская литература"), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("bBook.tmw"), Cp(u"2\r\n1$Толстой Л.Н.$Война и мир; том 1$1869$0$1\r\n"
                                        u"2$Козлов$Ёжик$1999$3$0\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw"), Cp(u"3\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n3$Детская литература\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), kJanr);
    EXPECT_EQ(dir.Read("bPolka.tmw"), kPolka);
    // The shelf table was not written, so it has no backup; the genre table was, and has one.
    EXPECT_FALSE(dir.Exists("bPolka.tmw.bak"));
}

TEST_F(ImportToolTest, EveryBadRowIsReportedAndNothingIsWritten) {
    WriteCatalogue();
    struct BadRow {
        std::string row;  // author, title, year, genre, shelf
        std::string report;
    };
    // Several cases sit just beyond a limit: 180 letters where 179 fit, a year too big for the
    // 32-bit range, a row that ends before the genre, and one with a sixth field that no caption
    // names.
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
    // The header is row 1, so the first good row is 2 and the first bad one 3. Good and bad rows
    // alternate from there, which puts the twelve bad rows at 3, 5, 7 and so on up to 25.
    int line = 2;
    for (const BadRow& row : bad) {
        csv += "Good,Row,2000,Поэзия,Кабинет\n";
        ++line;
        lines.push_back(line);
        csv += row.row + "\n";
        ++line;  // a spreadsheet's row, however many lines its cells take
    }
    const auto before = Files();
    // Both modes must report all the bad rows in one run and write nothing. With --add-missing the
    // unknown shelf is no mistake any more, but the other rows still stop the import, so that
    // shelf must not reach bPolka.tmw either.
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
        // The comma ends the number, so rows 21, 23 and 25 do not match this search.
        EXPECT_EQ(run.err.find("строка 2,"), std::string::npos) << run.err;  // good rows are not named
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(ImportToolTest, ADryRunTellsWhatWouldBeAddedAndWritesNothing) {
    WriteCatalogue();
    const auto before = Files();
    // The byte-order mark is a literal of its own because the "A" of "Author" is a hexadecimal
    // digit and would be read as part of the \xBF before it.
    const ProgramRun run = Import({"--dry-run", "--add-missing",
                                   Csv("\xEF\xBB\xBF"
                                       "Author,Title,Year,Genre,Shelf\r\nГоголь,Нос,1836,роман,Чердак\r\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The catalogue holds one book, so the new one would be number 2. The genre is shown as the
    // table spells it, «Роман» for the list's «роман», while the missing shelf keeps the list's
    // spelling. Added names and books are worded as still to come.
    EXPECT_EQ(run.out,
              "2\tГоголь\tНос\t1836\tРоман\tЧердак\n"
              "Будет добавлена полка: Чердак\n"
              "Будет добавлено книг: 1 (номера 2..2). Каталог не изменён.\n");
    EXPECT_EQ(Files(), before);
}

// The folder as the tools name it: by its full path, whether it was given
// as "." or not given at all.
std::string FullPathOf(const std::filesystem::path& dir) {
    // absolute() puts the working folder before a relative path and lexically_normal() takes out
    // "." parts, working on the text of the path without looking at the disk.
    return Utf8FromPath(std::filesystem::absolute(dir).lexically_normal());
}

TEST_F(ImportToolTest, MessagesNameTheFolderByItsFullPath) {
    // Written to csvDir, so the first part can run while `dir` still has no catalogue, and the
    // same list serves the later runs.
    const std::string csv = Csv(kExportHeader + "0,Автор,Название,1999,Роман,Полка 1\r\n");
    const std::string full = FullPathOf(dir.path());
    {
        // No catalogue in the folder.
        const ProgramRun run = Import({"--dir", ".", csv});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("в папке " + full + " нет каталога"), std::string::npos) << run.err;
    }
    WriteCatalogue();
    // This process takes the lock and keeps it to the end of the test, so the programs started
    // below find the folder held by another one.
    const Expected<FolderLock> held = FolderLock::Acquire(dir.path());
    ASSERT_TRUE(held.ok());
    const std::string locked = full + ": каталог в этой папке уже открыт другой программой Tomewise";
    // The folder is given as "." and then not at all; both must lead to the same full path in the
    // message.
    for (const std::vector<std::string>& dirArgs : {std::vector<std::string>{"--dir", "."}, {}}) {
        std::vector<std::string> args = dirArgs;
        args.push_back(csv);
        const ProgramRun imported = Import(args);
        EXPECT_EQ(imported.status, 1);
        // rfind with position 0 matches at the start of the text and nowhere else, so nothing may
        // be printed before this line.
        EXPECT_EQ(imported.err.rfind("tomewise-import: " + locked + "\n", 0), 0U) << imported.err;
        args = dirArgs;
        args.insert(args.end(), {"add", "genre", "Мемуары"});
        const ProgramRun added = testing::RunProgram(TOMEWISE_TABLES_PATH, args, dir.path());
        EXPECT_EQ(added.status, 1);
        EXPECT_EQ(added.err.rfind("tomewise-tables: " + locked + "\n", 0), 0U) << added.err;
    }
    EXPECT_EQ(dir.Read("bJanr.tmw"), kJanr);
}

// A folder nothing can be written in is told as such, by its full path and
// in the same words on every system, and no missing lock is told there.
TEST_F(ImportToolTest, AReadOnlyFolderIsToldTheSameOnEverySystem) {
    const testing::ReadOnlyFolder folder;
    // Where such a folder cannot be made the path is empty, and the test is skipped with the
    // reason instead of failing.
    if (folder.Path().empty()) GTEST_SKIP() << folder.Why();
    const std::string said = FullPathOf(folder.Path()) + ": " + kReasonReadOnlyFolder;
    const ProgramRun added =
        testing::RunProgram(TOMEWISE_TABLES_PATH, {"--dir", ".", "add", "genre", "Мемуары"}, folder.Path());
    EXPECT_EQ(added.status, 1);
    // The whole of standard error is compared, so a second message about the lock would fail the
    // test. Each tool puts its own words around the shared reason.
    EXPECT_EQ(added.err, "tomewise-tables: " + said + "; таблица не изменена\n");
    // The complaint expected below is about saving, so the row itself has to be accepted: «g» and
    // «p» must be names in that folder's tables.
    const std::string csv = Csv(kExportHeader + "0,Автор,Название,1999,g,p\r\n");
    const ProgramRun imported = testing::RunProgram(TOMEWISE_IMPORT_PATH, {csv}, folder.Path());
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err, "tomewise-import: не удалось сохранить книги: " + said + "\n");
}

// A book file another program holds is not called a damaged catalogue.
TEST_F(ImportToolTest, ABookFileHeldElsewhereIsNoDamagedCatalogue) {
    WriteCatalogue();
    const std::string csv = Csv(kExportHeader + "0,Автор,Название,1999,Роман,Полка 1\r\n");
#ifdef _WIN32
    // Holds the book file until the end of the test, so the program meets a file that exists and
    // cannot be read.
    const testing::BusyFile busy(dir.path() / "bBook.tmw");
    ASSERT_TRUE(busy.Held()) << busy.Why();
    const ProgramRun run = Import({csv});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tomewise-import: bBook.tmw: файл не удалось прочитать (" +
                           std::string(kReasonTextFileBusy) +
                           ")\ntomewise-import: ничего не импортировано; повторите, когда другая программа "
                           "освободит файл\n");
#else
    // POSIX holds no file against reading; a file this user may not read is
    // the same kind of fault: sound, but not read.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::filesystem::permissions(dir.path() / "bBook.tmw", std::filesystem::perms::none);
    const ProgramRun run = Import({csv});
    // The rights are given back straight after the run and before any check, so that the folder
    // can be read and cleaned up whatever the checks say.
    std::filesystem::permissions(dir.path() / "bBook.tmw", std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    // Unlike the message for a file held by another program, this one ends without advice to try
    // again.
    EXPECT_EQ(run.err, "tomewise-import: bBook.tmw: файл не удалось прочитать (" +
                           std::string(kReasonAccessDenied) +
                           ")\ntomewise-import: ничего не импортировано\n");
#endif
}

TEST_F(ImportToolTest, RefusesAFileOrACatalogueItCannotTrust) {
    struct Case {
        const char* name;
        std::string book;  // the book file; empty for none of the three files
        std::string csv;
        std::string says;
    };
    // A list with nothing wrong in it: in the cases that use it alone, the refusal has to come
    // from the catalogue.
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
        // A fresh folder for each case, so that the first can do without any catalogue and no case
        // meets what another left.
        TempCatalogueDir folder;
        if (!c.book.empty()) {
            folder.Write("bBook.tmw", c.book);
            folder.Write("bJanr.tmw", kJanr);
            folder.Write("bPolka.tmw", kPolka);
        }
        const std::set<std::string> listing = folder.Listing();
        // --strict is given in every case but matters to the unknown columns, which are passed
        // over with a notice otherwise.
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
        // The lock lives in a block of its own and is released at its end, so the comparison after
        // it sees the folder without anyone holding it.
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
    // No file at all, two files, an unknown option, and an option without its value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"a.csv", "b.csv"}, {"--merge", "a.csv"}, {"--dir"}}) {
        const ProgramRun run = Import(args);
        // Status 2 is for a wrong command line and comes with the usage text; a list or catalogue
        // that is refused gives 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("tomewise-import [--dir"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Files(), before);
    // LC_ALL and LC_MESSAGES go before LANG, so they are emptied here; a value from the tester's
    // own environment would otherwise decide the language.
    const ProgramRun russian = Import({"--help"}, {"LANG=ru_RU.UTF-8", "LC_ALL=", "LC_MESSAGES="});
    EXPECT_EQ(russian.status, 0);
    EXPECT_NE(russian.out.find("КОД ВОЗВРАТА"), std::string::npos);
    const ProgramRun english = Import({"-h"}, {"LC_ALL=en_US.UTF-8"});
    EXPECT_EQ(english.status, 0);
    EXPECT_NE(english.out.find("EXIT STATUS"), std::string::npos);
    EXPECT_NE(english.out.find("--add-missing"), std::string::npos);
}

TEST_F(ImportToolTest, TheExampleFileImportsCleanlyIntoTheSampleCatalogue) {
    const std::filesystem::path sample = TOMEWISE_SAMPLE_DIR;
    for (const char* file : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        std::filesystem::copy_file(sample / file, dir.path() / file);
    }
    const ProgramRun run = Import({TOMEWISE_EXAMPLE_CSV});
    ASSERT_EQ(run.status, 0) << run.err;
    // An empty standard error means that the example has no unknown columns and no other cause for
    // a notice.
    EXPECT_EQ(run.err, "");
    // The new numbers start at 43 because the sample holds 42 books; a change to either file has
    // to be carried over to this line.
    EXPECT_NE(run.out.find("Добавлено книг: 5 (номера 43..47)."), std::string::npos) << run.out;
    // No --add-missing was given, so each genre and shelf of the example has to be in the sample's
    // tables, which stay as they are.
    EXPECT_EQ(dir.Read("bJanr.tmw"), ReadPath(sample / "bJanr.tmw"));
    EXPECT_EQ(dir.Read("bPolka.tmw"), ReadPath(sample / "bPolka.tmw"));
}

}  // namespace
}  // namespace tomewise

namespace tomewise {
namespace {

// Books whose texts a spreadsheet would take for formulas, or split at a
// separator of its own, in a catalogue numbered 1..N as an export of an
// earlier catalogue would be.
void WriteTrickyCatalogue(TempCatalogueDir& folder) {
    // Authors and titles begin with "=", "+", "-" or "@", characters a spreadsheet may take for
    // the start of a formula. Books 4 and 6 begin with an apostrophe of their own, once before "="
    // and once before a plain word; the import must not strip these as if the export had added
    // them.
    folder.Write("bBook.tmw", Cp(u"6\r\n"
                                 u"1$=HYPERLINK(\"http://x\";\"y\")$Рассказы; том 2$1985$0$0\r\n"
                                 u"2$+7 авторов$-минус$-5$1$1\r\n"
                                 u"3$@кто$007$2000$0$1\r\n"
                                 u"4$'=уже$''-два$1999$1$0\r\n"
                                 u"5$Таб\tв середине$\"Кавычки\", запятая$0$0$0\r\n"
                                 u"6$'просто$Дважды$2001$0$0\r\n"));
    folder.Write("bJanr.tmw", Cp(u"1\r\n0$=Жанр\r\n1$Поэзия\r\n"));
    folder.Write("bPolka.tmw", Cp(u"1\r\n0$Полка 1\r\n1$-Низ\r\n"));
}

TEST_F(ImportToolTest, EveryExportModeComesBackByteForByteWithItsNumbers) {
    struct Mode {
        std::vector<std::string> args;
        bool exact;  // every text comes back, those starting with "'" before a trigger too
    };
    // The raw modes are not exact: with no apostrophes added by the export, one that is found
    // before "=" or "-" could be the text's own or not.
    const std::vector<Mode> modes = {
        {{}, true}, {{"--excel"}, true}, {{"--raw"}, false}, {{"--excel", "--raw"}, false}};
    for (const Mode& mode : modes) {
        // A label for the messages. An empty list has no front() or back(), so the mode without
        // options gets its name separately; a mode with one option shows it twice.
        const std::string name = mode.args.empty() ? "default" : mode.args.front() + mode.args.back();
        TempCatalogueDir source;
        WriteTrickyCatalogue(source);
        if (!mode.exact) {
            // A raw file cannot tell the export's apostrophe from one of the text's own.
            source.Write("bBook.tmw", Cp(u"2\r\n1$=HYPERLINK(1)$@x$1985$0$0\r\n2$-a$+b$2$1$1\r\n"));
        }
        std::vector<std::string> args = mode.args;
        args.insert(args.end(), {"--output", "first.csv"});
        ASSERT_EQ(testing::RunProgram(TOMEWISE_EXPORT_PATH, args, source.path()).status, 0) << name;
        const std::string first = source.Read("first.csv");

        // A second folder with the same tables and no books, so that the source stays untouched
        // for the comparison.
        TempCatalogueDir target;
        target.Write("bBook.tmw", "0\r\n");
        target.Write("bJanr.tmw", source.Read("bJanr.tmw"));
        target.Write("bPolka.tmw", source.Read("bPolka.tmw"));
        const ProgramRun imported = testing::RunProgram(
            TOMEWISE_IMPORT_PATH, {"--keep-ids", (source.path() / "first.csv").string()}, target.path());
        ASSERT_EQ(imported.status, 0) << name << ": " << imported.err;
        EXPECT_EQ(target.Read("bBook.tmw"), source.Read("bBook.tmw")) << name;
        args = mode.args;
        args.insert(args.end(), {"--output", "second.csv"});
        ASSERT_EQ(testing::RunProgram(TOMEWISE_EXPORT_PATH, args, target.path()).status, 0) << name;
        // The imported catalogue is exported with the same options as the source; equal files show
        // that a second trip changes nothing more.
        EXPECT_EQ(target.Read("second.csv"), first) << name;
    }
}

// As LibreOffice Calc 7.4 and Excel save a sheet: every separator, quoting
// style, encoding and line end they offer, Excel's "sep=" line, a blank row
// before the header. Each must give the same book file.
TEST_F(ImportToolTest, ListsAsSpreadsheetsSaveThemImportTheSame) {
    // \x01 stands for the separator, \n for the line end.
    const std::string rows =
        "Автор(ы)\x01Название\x01Год издания\x01Жанр/Область\x01Полка\n"
        "Толстой Л.Н.\x01\"Рассказы; том 2, \"\"ранние\"\"\"\x01"
        "1985\x01Роман\x01Полка 1\n"
        "Ёж Ю.\x01Ёлка\x01-5\x01Поэзия\x01Кабинет\n";
    struct Saved {
        const char* name;
        char separator;
        std::string prefix;  // a byte-order mark or a separator line
        const char* encoding;
        std::string lineEnd;
    };
    // The spreadsheet settings differ in separator, encoding, mark and line end. The title holds a
    // semicolon, a comma and quotes, so it depends on its quoting whichever separator is used.
    const std::vector<Saved> saved = {
        {"Calc, UTF-8, comma", ',', "", "UTF-8", "\n"},
        {"Calc, Windows-1251, semicolon", ';', "", "CP1251", "\n"},
        {"Calc, Unicode, tab", '\t', "\xFF\xFE", "UTF-16LE", "\n"},
        {"Calc, KOI8-R, comma", ',', "", "KOI8-R", "\n"},
        {"Calc, DOS, semicolon", ';', "", "CP866", "\r\n"},
        {"Excel, CSV UTF-8", ';', "\xEF\xBB\xBF", "UTF-8", "\r\n"},
        {"Excel, CSV in the code page", ';', "", "CP1251", "\r\n"},
        {"Excel, Unicode text", '\t', "\xFF\xFE", "UTF-16LE", "\r\n"},
        {"Excel, big-endian", '\t', "\xFE\xFF", "UTF-16BE", "\r\n"},
        {"Excel with a sep= line", ',', "sep=,\r\n", "UTF-8", "\r\n"},
        {"a blank row first", ';', "\r\n", "UTF-8", "\r\n"},
        {"Calc, rows of bare separators above the table", ';', ";;;;\r\n\r\n;;;;\r\n", "CP1251", "\r\n"},
        {"the same with commas", ',', ",,,,\n,,,,\n", "UTF-8", "\n"},
    };
    const std::string expected =
        Cp(u"2\r\n1$Толстой Л.Н.$Рассказы; том 2, \"ранние\"$1985$0$0\r\n"
           u"2$Ёж Ю.$Ёлка$-5$1$1\r\n");
    for (const Saved& file : saved) {
        std::string text;
        // Builds the list for this case from the template: each \x01 becomes the separator and
        // each "\n" the line end, so every case holds the same cells.
        for (char c : rows) {
            if (c == '\x01') {
                text += file.separator;
            } else if (c == '\n') {
                text += file.lineEnd;
            } else {
                text += c;
            }
        }
        // Starts each case from a catalogue without books, or the second list would be added to
        // the first.
        WriteCatalogue("0\r\n");
        // The prefix is not converted with the text: a mark has to stay as the bytes given. The
        // separator rows and the "sep=" line are ASCII, which is the same in the encodings they
        // are used with.
        const ProgramRun run = Import({Csv(file.prefix + testing::Iconv(text, file.encoding))});
        ASSERT_EQ(run.status, 0) << file.name << ": " << run.err;
        EXPECT_EQ(dir.Read("bBook.tmw"), expected) << file.name;
        // The rows of bare separators and the "sep=" line must not raise a notice about unnamed
        // columns either.
        EXPECT_EQ(run.err, "") << file.name;
    }
}

TEST_F(ImportToolTest, ABrokenOrForeignEncodingIsRefusedAndNothingIsStored) {
    WriteCatalogue();
    const auto before = Files();
    // UTF-8 with one stray byte and an English header: once read as Windows-1251.
    const ProgramRun stray = Import({"--add-missing", Csv("Author,Title,Year,Genre,Shelf\n"
                                                          "Толстой,Война и мир\xFF,1869,Роман,Полка 1\n"
                                                          "Чехов,Рассказы,1985,Новый жанр,Полка 2\n")});
    EXPECT_EQ(stray.status, 1);
    // The message names the encoding, the line of the file and the byte. The list was given with
    // --add-missing and has a new genre in its last row, so the comparison below also shows that
    // no genre was added before the refusal.
    EXPECT_NE(stray.err.find("in.csv: файл не в кодировке UTF-8: строка файла 2, байт 0xFF; сохраните его в "
                             "UTF-8 или Windows-1251 (или укажите --encoding); ничего не импортировано"),
              std::string::npos)
        << stray.err;
    EXPECT_EQ(Files(), before);

    // The same bytes read as the user says.
    const std::string koi8 =
        testing::Iconv("Автор,Название,Год,Жанр,Полка\nБлок,Сад,1900,Роман,Кабинет\n", "KOI8-R");
    // A given encoding is used as it is, even against what the bytes suggest. The captions turn
    // into other letters, so no known column is found.
    const ProgramRun wrong = Import({"--encoding", "cp1251", Csv(koi8)});
    EXPECT_EQ(wrong.status, 1);  // the header is mojibake then
    EXPECT_EQ(Files(), before);
    // The right encoding, written with "=" and in capitals; the run above gave it as a second
    // argument in small letters.
    const ProgramRun right = Import({"--encoding=KOI8-R", Csv(koi8)});
    EXPECT_EQ(right.status, 0) << right.err;
    // An unknown name of an encoding is a mistake on the command line and gives 2, where a file
    // that cannot be read in a given encoding gives 1.
    const ProgramRun unknown = Import({"--encoding", "latin9", Csv(koi8)});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("неизвестная кодировка «latin9»"), std::string::npos) << unknown.err;
}

TEST_F(ImportToolTest, GenreAndShelfNamesMatchAfterTrimmingAndFoldingSpaces) {
    WriteCatalogue("0\r\n");
    // Genres and shelves differ from the tables in letter case, in spaces around and inside them,
    // and in a no-break space, the bytes C2 A0. That literal is split before the "1", a digit that
    // would otherwise join the \xA0. The last two rows name one new shelf in two spellings.
    const std::string csv =
        "Автор,Название,Год,Жанр,Полка\n"
        "A,1,1,роман ,Полка 1\n"
        "A,2,1, Роман,\" полка   1 \"\n"
        "A,3,1,РОМАН,Полка\xC2\xA0"
        "1\n"
        "A,4,1,\tПоэзия,  Новая \xC2\xA0 полка  \n"
        "A,5,1,Поэзия,новая полка\n";
    const ProgramRun run = Import({"--add-missing", Csv(csv)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The new shelf is added once, with its runs of spaces folded into one and in the letter case
    // of the row that named it first. The fifth row finds it in spite of its small letters.
    EXPECT_EQ(run.out, "Добавлена полка: Новая полка\nДобавлено книг: 5 (номера 1..5).\n");
    EXPECT_EQ(dir.Read("bBook.tmw"), Cp(u"5\r\n1$A$1$1$0$0\r\n2$A$2$1$0$0\r\n3$A$3$1$0$0\r\n"
                                        u"4$A$4$1$1$2\r\n5$A$5$1$1$2\r\n"));
    // The first line moves from 1 to 2, the number of the added shelf, which is the shelf number
    // stored in books 4 and 5 above.
    EXPECT_EQ(dir.Read("bPolka.tmw"), Cp(u"2\r\n0$Полка 1\r\n1$Кабинет\r\n2$Новая полка\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw"), kJanr);
}

TEST_F(ImportToolTest, UnknownAndUnnamedColumnsAreNamedOnceAndPassedOver) {
    WriteCatalogue("0\r\n");
    // Columns 4 and 9 have no caption. Column 4 is filled once, by «забыто» in row 3, and column 9
    // is empty throughout.
    const std::string csv =
        "ISBN,Автор,Название,,Год,Жанр,Примечание,Полка,\n"
        "978-5,A,T,,1,Роман,прочитать,Полка 1,\n"
        "978-6,B,U,забыто,2,Роман,,Полка 1,\n";
    const std::string accepted =
        "известные столбцы: ID, Автор(ы), Название, Год издания, Жанр/Область, Полка (ID, Author, Title, "
        "Year, "
        "Genre, Shelf)";
    const auto before = Files();
    // With --strict the unknown captions stop the import. The message names the two that have a
    // caption; the unnamed columns are not in that list.
    const ProgramRun strict = Import({"--strict", Csv(csv)});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("in.csv, строка 1: неизвестные столбцы: «ISBN», «Примечание»; " + accepted),
              std::string::npos)
        << strict.err;
    EXPECT_EQ(Files(), before);

    const ProgramRun run = Import({Csv(csv)});
    ASSERT_EQ(run.status, 0) << run.err;
    // Without --strict there are two notices and the books are stored. An unnamed column is
    // mentioned when a cell in it is filled, with its number counted from 1 and the row: column 4
    // is named and the empty column 9 is not.
    EXPECT_EQ(run.err, "tomewise-import: неизвестные столбцы пропущены: «ISBN», «Примечание»; " + accepted +
                           "\ntomewise-import: столбец №4 без названия заполнен (строка 3) и пропущен; " +
                           accepted + "\n");
    EXPECT_EQ(dir.Read("bBook.tmw"), "2\r\n1$A$T$1$0$0\r\n2$B$U$2$0$0\r\n");
}

TEST_F(ImportToolTest, TheSameListTwiceIsToldAndCanBeSkipped) {
    WriteCatalogue();
    // The first row equals the catalogue's one book in every field: genre 1 is «Поэзия» and shelf
    // 0 is «Полка 1».
    const std::string csv =
        Csv("Автор,Название,Год,Жанр,Полка\n"
            "A,T,1950,Поэзия,Полка 1\n"  // the book the catalogue holds
            "B,U,1960,Роман,Кабинет\n");
    // Adds both rows, the first being a repeat, so the catalogue holds three books and the next
    // run numbers its own from 4.
    ASSERT_EQ(Import({csv}).status, 0);
    const ProgramRun twice = Import({csv});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(twice.out,
              "Уже в каталоге: 2 (добавлены ещё раз; --skip-existing их пропускает)\n"
              "Добавлено книг: 2 (номера 4..5).\n");
    const std::string afterTwice = dir.Read("bBook.tmw");
    // The notice from the run before names this option. Both rows are now left out, and a run that
    // adds nothing still ends with status 0.
    const ProgramRun skipped = Import({"--skip-existing", csv});
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_EQ(skipped.out, "Уже в каталоге: 2 (пропущены)\nДобавлено книг: 0.\n");
    EXPECT_EQ(dir.Read("bBook.tmw"), afterTwice);
}

TEST_F(ImportToolTest, ProblemsAreCappedCutAndNeverDriveTheTerminal) {
    WriteCatalogue();
    std::string csv = "Автор,Название,Год,Жанр,Полка\n";
    // The year cell starts with an escape sequence a terminal would obey, ESC up to BEL, and goes
    // on with 200 nines.
    csv += "A,T,\x1b]0;pwned\x07" + std::string(200, '9') + ",Роман,Полка 1\n";
    // These 249 rows and the one above make 250 bad rows, which stand in rows 2 to 251 of the
    // list.
    for (int i = 0; i < 249; ++i) csv += "A,T,x,Роман,Полка 1\n";
    const ProgramRun run = Import({Csv(csv)});
    EXPECT_EQ(run.status, 1);
    // ESC and BEL are written out as «\x1b» and «\x07». The cell is cut after 60 characters of its
    // own: the sequence takes 10 and leaves room for 50 nines, with «…» for the rest.
    EXPECT_NE(run.err.find("in.csv, строка 2, столбец «Год»: год должен быть целым числом, а не "
                           "«\\x1b]0;pwned\\x07" +
                           std::string(50, '9') + "…»"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\x07'), std::string::npos);
    // The first 100 problems are printed, which are rows 2 to 101; the other 150 are given as a
    // number, while the closing line still counts all 250.
    EXPECT_NE(run.err.find("in.csv, строка 101,"), std::string::npos);
    EXPECT_EQ(run.err.find("in.csv, строка 102,"), std::string::npos);
    EXPECT_NE(run.err.find("\ntomewise-import: и ещё 150\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ошибок: 250; ничего не импортировано"), std::string::npos);
    // Leaves a few lines beside the 100 problems for the count of the rest and the closing words.
    EXPECT_LT(std::count(run.err.begin(), run.err.end(), '\n'), 110);
}

TEST_F(ImportToolTest, HelpFollowsTheLanguageOfTheLocale) {
    struct Locale {
        std::vector<std::string> env;
        bool russian;
    };
    // The first setting that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. In the
    // last case LC_MESSAGES says Russian and wins over the English LANG.
    const std::vector<Locale> locales = {
        {{"LC_ALL=C", "LANG=C"}, false},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, false},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, true},
        {{"LC_ALL=", "LC_MESSAGES=ru_RU.UTF-8", "LANG=en_GB.UTF-8"}, true},
    };
    for (const Locale& locale : locales) {
        const ProgramRun import = Import({"--help"}, locale.env);
        // Each check compares "found" with "expected", so the heading of one language must be
        // there and that of the other must not.
        EXPECT_EQ(import.out.find("КОД ВОЗВРАТА") != std::string::npos, locale.russian) << locale.env.back();
        EXPECT_EQ(import.out.find("EXIT STATUS") != std::string::npos, !locale.russian) << locale.env.back();
        const ProgramRun exported =
            testing::RunProgram(TOMEWISE_EXPORT_PATH, {"--help"}, dir.path(), locale.env);
        // The export writes these headings in small letters where the import uses capitals, hence
        // the different words to look for.
        EXPECT_EQ(exported.out.find("Код возврата") != std::string::npos, locale.russian)
            << locale.env.back();
        EXPECT_EQ(exported.out.find("Exit status") != std::string::npos, !locale.russian)
            << locale.env.back();
    }
}

TEST_F(ImportToolTest, KeptIdsAreTheFilesOwnAndAFillInNumberIsNeverADuplicate) {
    struct Case {
        const char* name;
        std::string catalogue;  // bBook.tmw before
        std::string rows;       // under "ID,Автор,Название,Год,Жанр,Полка"
        std::string expected;   // bBook.tmw after
    };
    // In the fourth case the catalogue holds book 5. The first new row is the second book and gets
    // 2; «x» is no number and counts as none, and since 3 belongs to a later row it gets 6, above
    // the highest; the last would be fifth, but 5 is taken, so it gets 7. Numbers in the file are
    // kept even when they repeat.
    const std::vector<Case> cases = {
        {"0 and negative numbers are kept", "0\r\n",
         "2,A,T,1,Роман,Полка 1\n0,B,U,1,Роман,Полка 1\n-7,C,V,1,Роман,Полка 1\n",
         "3\r\n2$A$T$1$0$0\r\n0$B$U$1$0$0\r\n-7$C$V$1$0$0\r\n"},
        {"a repeated number is kept", "0\r\n", "4,A,T,1,Роман,Полка 1\n4,B,U,1,Роман,Полка 1\n",
         "2\r\n4$A$T$1$0$0\r\n4$B$U$1$0$0\r\n"},
        {"a row without a number does not take a later row's", "0\r\n",
         ",A,T,1,Роман,Полка 1\n1,B,U,1,Роман,Полка 1\n", "2\r\n2$A$T$1$0$0\r\n1$B$U$1$0$0\r\n"},
        {"nor the catalogue's, nor one given before", "1\r\n5$A$T$1950$1$0\r\n",
         ",B,U,1,Роман,Полка 1\nx,C,V,1,Роман,Полка 1\n3,D,W,1,Роман,Полка 1\n,E,X,1,Роман,Полка 1\n",
         "5\r\n5$A$T$1950$1$0\r\n2$B$U$1$0$0\r\n6$C$V$1$0$0\r\n3$D$W$1$0$0\r\n7$E$X$1$0$0\r\n"},
        {"at the top of the range the smallest free number", "0\r\n",
         "2147483647,A,T,1,Роман,Полка 1\n,B,U,1,Роман,Полка 1\n,C,V,1,Роман,Полка 1\n1,D,W,1,Роман,Полка "
         "1\n",
         "4\r\n2147483647$A$T$1$0$0\r\n2$B$U$1$0$0\r\n3$C$V$1$0$0\r\n1$D$W$1$0$0\r\n"},
    };
    for (const Case& c : cases) {
        // Puts the case's own book file in place of the one the case before has left.
        WriteCatalogue(c.catalogue);
        const ProgramRun run = Import({"--keep-ids", Csv("ID,Автор,Название,Год,Жанр,Полка\n" + c.rows)});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(dir.Read("bBook.tmw"), c.expected) << c.name;
    }
}

TEST_F(ImportToolTest, AnyCatalogueComesBackByteForByteThroughKeptIds) {
    TempCatalogueDir source;
    // The numbers 0, -3, 2, 2, 7 and 1 are out of order, one is below zero and one comes twice, so
    // the result can match just when number and order are both taken from the file.
    source.Write("bBook.tmw", Cp(u"6\r\n0$Ноль$T$1$0$0\r\n-3$Минус$U$2$1$1\r\n2$Два$V$3$0$1\r\n"
                                 u"2$Снова два$W$4$1$0\r\n7$Семь$X$5$0$0\r\n1$Один$Y$6$1$1\r\n"));
    source.Write("bJanr.tmw", kJanr);
    source.Write("bPolka.tmw", kPolka);
    ASSERT_EQ(testing::RunProgram(TOMEWISE_EXPORT_PATH, {"--output", "first.csv"}, source.path()).status, 0);
    WriteCatalogue("0\r\n");
    const ProgramRun run = Import({"--keep-ids", (source.path() / "first.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("bBook.tmw"), source.Read("bBook.tmw"));
    ASSERT_EQ(testing::RunProgram(TOMEWISE_EXPORT_PATH, {"--output", "second.csv"}, dir.path()).status, 0);
    // The same check from the other side: the new catalogue gives the same export as the old one.
    EXPECT_EQ(dir.Read("second.csv"), source.Read("first.csv"));
}

TEST_F(ImportToolTest, ALegacyEncodingIsNamedAndAShortWindows1251FileIsReadAsSuch) {
    WriteCatalogue("0\r\n");
    // One row under an English header: once read as CP866 ("иц").
    const std::string row = "Author;Title;Year;Genre;Shelf\r\nЁж;X;1990;Роман;Полка 1\r\n";
    struct Case {
        const char* iconvName;
        const char* named;
    };
    // One and the same row in three encodings; the second word is the name the program must print
    // for it.
    for (const Case& c : {Case{"CP1251", "Windows-1251"}, Case{"KOI8-R", "KOI8-R"}, Case{"CP866", "CP866"}}) {
        WriteCatalogue("0\r\n");
        const ProgramRun run = Import({Csv(testing::Iconv(row, c.iconvName))});
        ASSERT_EQ(run.status, 0) << c.iconvName << ": " << run.err;
        // The encoding is told on a line of its own before the result, so that a wrong guess can
        // be noticed even when the import succeeds.
        EXPECT_EQ(run.out,
                  "Кодировка файла: " + std::string(c.named) + "\nДобавлено книг: 1 (номера 1..1).\n")
            << c.iconvName;
        EXPECT_EQ(dir.Read("bBook.tmw"), Cp(u"1\r\n1$Ёж$X$1990$0$0\r\n")) << c.iconvName;
    }
    // A refusal names it too; a UTF-8 file's output does not.
    const auto before = Files();
    // The genre is missing from the table, so this list is refused after it was decoded, and the
    // encoding then opens standard error.
    const ProgramRun refused = Import(
        {Csv(testing::Iconv("Автор;Название;Год;Жанр;Полка\nБлок;Сад;1900;Драма;Кабинет\n", "KOI8-R"))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.starts_with("tomewise-import: файл прочитан в кодировке KOI8-R\n"))
        << refused.err;
    EXPECT_NE(refused.err.find("«Драма» нет в bJanr.tmw"), std::string::npos) << refused.err;
    EXPECT_EQ(Files(), before);
    const ProgramRun utf8 = Import({Csv(row)});
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    // The same row as it is in UTF-8: for this encoding nothing is said, so the line appears for
    // the 8-bit ones above and not here.
    EXPECT_EQ(utf8.out.find("Кодировка"), std::string::npos) << utf8.out;
}

TEST_F(ImportToolTest, AZeroByteIsRefusedAsSuchNamingTheEncodingRead) {
    using namespace std::string_literals;
    struct Case {
        // Built from literals with the "s" suffix, as a plain literal would end at the zero byte
        // and drop the rest of the list.
        std::string bytes;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"Author,Title,Year,Genre,Shelf\nA,T\0,1,Роман,Полка 1\n"s,
         "in.csv: в файле нулевой байт (NUL), какого не бывает в тексте: строка файла 2, файл прочитан в "
         "кодировке UTF-8; сохраните его в UTF-8 или Windows-1251 (или укажите --encoding); ничего не "
         "импортировано"},
        {"Author,Title,Year,Genre,Shelf\nA,T,1,Rom\0an,Shelf\nB,U,2,x,y\n"s,
         "нулевой байт (NUL), какого не бывает в тексте: строка файла 2, файл прочитан в кодировке UTF-8"},
        {testing::Iconv("Автор;Название;Год;Жанр;Полка\r\nТолстой;Война и мир;1869;Роман;Полка 1\r\n",
                        "CP1251") +
             "\0\r\n"s,
         "строка файла 3, файл прочитан в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        WriteCatalogue();
        const auto before = Files();
        const ProgramRun run = Import({Csv(c.bytes)});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(Files(), before);
    }
}

}  // namespace
}  // namespace tomewise
