// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs the tomewise-tables program on catalogues in temporary folders and
// checks the files it leaves, what it says and how it exits.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <map>
#include <set>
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

// The exact bytes that init must write, spelled out here so that a change to the starter tables
// shows up as a failed test. The header 12 is the last position, so there are 13 genres.
const std::string kStarterGenres =
    Cp(u"12\r\n0$Роман\r\n1$Повесть\r\n2$Рассказы\r\n3$Поэзия\r\n4$Драматургия\r\n5$Фантастика\r\n"
       u"6$Детектив\r\n7$Приключения\r\n8$Детская литература\r\n9$История\r\n10$Мемуары\r\n"
       u"11$Научная литература\r\n12$Справочники\r\n");
// Positions 0 to 4 carry the names 1 to 5, so a shelf's number in its name is one more than its
// position.
const std::string kStarterShelves =
    Cp(u"4\r\n0$Полка 1\r\n1$Полка 2\r\n2$Полка 3\r\n3$Полка 4\r\n4$Полка 5\r\n");

// Each test gets its own folder and runs the real program in it as a separate process, then judges
// it by exit status, output and the files left behind.
class TablesToolTest : public ::testing::Test {
  protected:
    // The folder of the test is the program's working directory, so the tests can leave out --dir.
    // Each env item is written NAME=value.
    ProgramRun Tables(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return testing::RunProgram(TOMEWISE_TABLES_PATH, args, dir.path(), env);
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Files() const {
        // Comparing two of these maps catches changed bytes as well as files added or removed, a
        // stray backup included.
        std::map<std::string, std::string> files;
        for (const std::string& name : dir.Listing()) {
            // The folder lock's file (Windows): there while a lock is held,
            // and opened by no one else.
            if (name != kLockFileName) files[name] = dir.Read(name);
        }
        return files;
    }
    // Other tests rely on these positions: genres 0 and 1 exist and 2 does not, and the only shelf
    // is at position 0 although its number is 5.
    void WriteSmallCatalogue() {
        dir.Write("bBook.tmw", "1\r\n1$A$T$1950$1$0\r\n");
        dir.Write("bJanr.tmw", Cp(u"1\r\n0$Роман\r\n1$Поэзия\r\n"));
        dir.Write("bPolka.tmw", "0\n5$Top\n");  // LF line ends and an ID that is not the position
    }

    TempCatalogueDir dir;
};

TEST_F(TablesToolTest, InitMakesAWorkingCatalogueInANewFolder) {
    // Neither "sub" nor the folder in it exists yet, so init has to create both levels.
    const ProgramRun run = Tables({"init", "--dir", "sub/Каталог"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The u8 literal makes the path from UTF-8 whatever the system's narrow encoding is; a plain
    // literal could name another folder on Windows.
    const std::filesystem::path made = dir.path() / u8"sub/Каталог";
    // Listing from inside the new folder, without --dir, shows that the program accepts what init
    // has just written.
    EXPECT_EQ(testing::RunProgram(TOMEWISE_TABLES_PATH, {"list", "shelves"}, made).out,
              "0\tПолка 1\n1\tПолка 2\n2\tПолка 3\n3\tПолка 4\n4\tПолка 5\n");
    TempCatalogueDir check;
    for (const char* name : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        // Read works only within its own folder, so the files are copied over first. copy_file
        // throws if one is missing, which fails the test.
        std::filesystem::copy_file(made / name, check.path() / name);
    }
    EXPECT_EQ(check.Listing(), (std::set<std::string>{"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}));
    EXPECT_EQ(check.Read("bBook.tmw"), "0\r\n");
    EXPECT_EQ(check.Read("bJanr.tmw"), kStarterGenres);
    EXPECT_EQ(check.Read("bPolka.tmw"), kStarterShelves);
}

TEST_F(TablesToolTest, InitNeverCompletesOrReplacesACatalogue) {
    const std::vector<std::vector<const char*>> present = {{"bBook.tmw"},
                                                           {"bJanr.tmw"},
                                                           {"bPolka.tmw"},
                                                           {"bBook.tmw", "bPolka.tmw"},
                                                           {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}};
    for (const auto& names : present) {
        TempCatalogueDir folder;
        // "x" is neither a book file without books nor a starter table, so init must take it for
        // someone's data.
        for (const char* name : names) folder.Write(name, "x");
        const std::set<std::string> before = folder.Listing();
        const ProgramRun run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, folder.path());
        EXPECT_EQ(run.status, 1) << names.size();
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(folder.Listing(), before);
        // The listing alone would not show a file overwritten in place, so the contents are
        // compared too.
        for (const char* name : names) EXPECT_EQ(folder.Read(name), "x");
    }
}

// Closing the window in a folder without a catalogue leaves a book file of no
// books behind; init still makes that folder a catalogue, and only that.
TEST_F(TablesToolTest, InitTakesAFolderWhoseOnlyFileHoldsNoBooks) {
    // Both line ends are accepted, and the book file must stay byte for byte as it was: "0\n" is
    // not rewritten as "0\r\n".
    for (const char* book : {"0\r\n", "0\n"}) {
        TempCatalogueDir folder;
        folder.Write("bBook.tmw", book);
        const ProgramRun run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(folder.Read("bBook.tmw"), book);
        EXPECT_EQ(folder.Read("bJanr.tmw"), kStarterGenres);
        EXPECT_EQ(folder.Read("bPolka.tmw"), kStarterShelves);
    }
    // Near misses that must be refused: a header other than 0, a book behind a header of 0, and
    // "00", which has the value zero but is not the exact text.
    for (const char* book : {"1\r\n", "0\r\n1$A$T$1950$0$0\r\n", "00\r\n"}) {
        TempCatalogueDir folder;
        folder.Write("bBook.tmw", book);
        const ProgramRun run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, folder.path());
        EXPECT_EQ(run.status, 1) << book;
        // The refusal has to come before anything is written, so neither table may appear.
        EXPECT_EQ(folder.Listing(), (std::set<std::string>{"bBook.tmw"})) << book;
    }
}

TEST_F(TablesToolTest, AddAndRenameRewriteOnlyTheirTableAndKeepABackup) {
    WriteSmallCatalogue();
#ifndef _WIN32  // Windows keeps no permission bits
    ::chmod((dir.path() / "bPolka.tmw").c_str(), 0640);
#endif
    // The old bytes are kept to compare with the backups and, for the books, to show that no
    // command touches them.
    const std::string book = dir.Read("bBook.tmw");
    const std::string janr = dir.Read("bJanr.tmw");
    const std::string polka = dir.Read("bPolka.tmw");

    ProgramRun run = Tables({"add", "shelf", "Кабинет, верхняя"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The old entry keeps its number 5, while the new one gets its position, 1, as its number. The
    // header goes from 0 to 1, and the LF line ends become CR LF.
    EXPECT_EQ(dir.Read("bPolka.tmw"), Cp(u"1\r\n5$Top\r\n1$Кабинет, верхняя\r\n"));
    // The backup is the old file exactly, LF line ends included.
    EXPECT_EQ(dir.Read("bPolka.tmw.bak"), polka);

    run = Tables({"--dir", ".", "rename", "genre", "1", "Стихи"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("bJanr.tmw"), Cp(u"1\r\n0$Роман\r\n1$Стихи\r\n"));
    // Checked now, because the next change to this table replaces the backup.
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), janr);

    // A name may differ from its own old one only in case, and may start with "-".
    EXPECT_EQ(Tables({"rename", "genre", "1", "СТИХИ"}).status, 0);
    // Without "--" the name would be read as an option because of its leading "-".
    EXPECT_EQ(Tables({"add", "genre", "--", "-Разное-"}).status, 0);
    EXPECT_EQ(Tables({"list", "genres"}).out, "0\tРоман\n1\tСТИХИ\n2\t-Разное-\n");

    EXPECT_EQ(dir.Read("bBook.tmw"), book);
#ifndef _WIN32
    // The word struct is needed here, since a function of the same name hides the type.
    struct stat status {};
    ASSERT_EQ(::stat((dir.path() / "bPolka.tmw").c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions. The table is replaced by a new
    // file, so the 0640 set above has to be carried over to it, and to the backup as well.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    ASSERT_EQ(::stat((dir.path() / "bPolka.tmw.bak").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
#endif
    // The genre table was changed three times, yet there is one backup of it and no temporary
    // file.
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{"bBook.tmw", "bJanr.tmw", "bJanr.tmw.bak", "bPolka.tmw",
                                                    "bPolka.tmw.bak"}));
}

TEST_F(TablesToolTest, RefusesWhatWouldBreakTheCatalogueAndChangesNothing) {
    WriteSmallCatalogue();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each row breaks one rule, and says is a piece of the message that names it. 180 letters are
    // one over the limit, "роМАН" repeats "Роман" in another case, and the twenty nines do not fit
    // in 64 bits but must still be reported as a missing position. "-1" counts as a position too,
    // not as an unknown option.
    const std::vector<Case> cases = {
        {{"add", "genre", "a$b"}, "$"},
        {{"add", "genre", "две\nстроки"}, "перевод строки"},
        {{"add", "shelf", "Полка \xE2\x84\x96 1 \xF0\x9F\x93\x9A"}, "Windows-1251"},
        {{"add", "shelf", std::string(180, 'x')}, "179"},
        {{"add", "genre", ""}, "пустой"},
        {{"add", "genre", "роМАН"}, "уже есть"},
#ifndef _WIN32  // Windows hands a program UTF-16: no argument is ill-formed UTF-8
        {{"add", "genre", "\xC3\x28"}, "UTF-8"},
#endif
        {{"rename", "genre", "0", "Поэзия"}, "уже есть"},
        {{"rename", "genre", "2", "X"}, "позиции 2 нет"},
        {{"rename", "shelf", "-1", "X"}, "позиции -1 нет"},
        {{"rename", "shelf", "99999999999999999999", "X"}, "нет в bPolka.tmw"},
    };
    const auto before = Files();
    for (const Case& c : cases) {
        const ProgramRun run = Tables(c.args);
        EXPECT_EQ(run.status, 1) << c.args.back();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Compared after every case, so a failure points at the command that changed something.
        EXPECT_EQ(Files(), before) << c.args.back();
    }
}

TEST_F(TablesToolTest, ADamagedTableIsRefusedAndNeverRepaired) {
    WriteSmallCatalogue();
    const std::string damaged = Cp(u"2\r\n0$Роман\r\nПоэзия\r\n");  // header says 3, one line lacks "$"
    dir.Write("bJanr.tmw", damaged);
    // Even list, which writes nothing, refuses a damaged table instead of showing part of it.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "genre", "Мемуары"}, {"rename", "genre", "0", "X"}, {"list", "genres"}}) {
        const ProgramRun run = Tables(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("bJanr.tmw, строка 3"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("bJanr.tmw, строка 1"), std::string::npos) << run.err;
        EXPECT_EQ(dir.Read("bJanr.tmw"), damaged);
        EXPECT_FALSE(dir.Exists("bJanr.tmw.bak"));
    }
    // The other table still works.
    EXPECT_EQ(Tables({"add", "shelf", "Низ"}).status, 0);

#ifndef _WIN32  // a FIFO is POSIX only
    // The name has to be free first, since mkfifo fails on an existing one.
    std::filesystem::remove(dir.path() / "bPolka.tmw");
    ::mkfifo((dir.path() / "bPolka.tmw").c_str(), 0644);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the program
    // must look at the file type before it opens the file or this run would hang.
    const ProgramRun fifo = Tables({"list", "shelves"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_NE(fifo.err.find("bPolka.tmw: это не обычный файл"), std::string::npos) << fifo.err;
#endif
}

TEST_F(TablesToolTest, AFolderOpenInAWindowIsLeftAlone) {
    WriteSmallCatalogue();
    const auto before = Files();
    // The test holds the lock itself, in the place of an open window, and keeps it in this
    // variable while the commands run.
    Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
    ASSERT_TRUE(lock.ok());
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"add", "genre", "Мемуары"}, {"rename", "shelf", "0", "X"}}) {
        const ProgramRun run = Tables(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("уже открыт"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Tables({"list", "genres"}).status, 0);  // reading needs no lock

    TempCatalogueDir empty;
    // An empty folder would otherwise be fit for init, so the lock is the only reason left to
    // refuse.
    Expected<FolderLock> emptyLock = FolderLock::Acquire(empty.path());
    ASSERT_TRUE(emptyLock.ok());
    EXPECT_EQ(testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, empty.path()).status, 1);
    std::set<std::string> left = empty.Listing();
    left.erase(kLockFileName);  // the lock itself, on Windows
    EXPECT_TRUE(left.empty());
    // Files leaves the lock file out, so the snapshot taken before locking still compares equal
    // while the lock is held.
    EXPECT_EQ(Files(), before);
}

TEST_F(TablesToolTest, CommandLineMistakesAreUsageErrors) {
    WriteSmallCatalogue();
    // Exit status 2 means that the command line makes no sense, 1 that a well-formed command was
    // refused. A position such as "first" or "1x" is no number and gives 2, while a number outside
    // the table gives 1.
    const std::vector<std::vector<std::string>> mistakes = {
        {},
        {"remove", "genre", "0"},
        {"list"},
        {"list", "authors"},
        {"add", "genre"},
        {"add", "genre", "a", "b"},
        {"rename", "genre", "first", "X"},
        {"rename", "genre", "1x", "X"},
        {"init", "--frobnicate"},
        {"--dir"},
        {"--dir", "a", "--dir", "b", "init"},
    };
    const auto before = Files();
    for (const auto& args : mistakes) {
        const ProgramRun run = Tables(args);
        // The first row is an empty command line, where front() would have nothing to return.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.front());
        // Each mistake must also print the usage line to the error output.
        EXPECT_NE(run.err.find("tomewise-tables [--dir"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Files(), before);
}

TEST_F(TablesToolTest, HelpFollowsTheLanguageOfTheLocale) {
    struct Case {
        std::vector<std::string> env;
        std::string heading;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty value counts as not set, so
    // LANG decides in three of the rows. In the third, LC_ALL overrides a Russian LANG. A language
    // without its own help, such as German, gets the English one.
    const std::vector<Case> cases = {
        {{"LANG=ru_RU.UTF-8", "LC_ALL=", "LC_MESSAGES="}, "КОД ВОЗВРАТА"},
        {{"LANG=C", "LC_ALL=", "LC_MESSAGES="}, "EXIT STATUS"},
        {{"LANG=ru_RU.UTF-8", "LC_ALL=en_GB.UTF-8"}, "EXIT STATUS"},
        {{"LANG=de_DE.UTF-8", "LC_ALL=", "LC_MESSAGES="}, "EXIT STATUS"},
    };
    for (const Case& c : cases) {
        for (const char* option : {"--help", "-h"}) {
            const ProgramRun run = Tables({option}, c.env);
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.out.find(c.heading), std::string::npos) << c.env.front();
            // The commands themselves are not translated, so this piece must be there in both
            // languages.
            EXPECT_NE(run.out.find("rename genre|shelf"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tomewise
