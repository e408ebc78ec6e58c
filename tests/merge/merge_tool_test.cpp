// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The tomewise-merge program run for real: what it says and how it exits,
// and what a kill during its save leaves.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/utf8_path.h"
#include "program_run.h"
#include "store/catalogue_file_names.h"
#include "store/folder_lock.h"
#include "temp_catalogue_dir.h"
#include "texts/error_text.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

// Starts the built merge program as a separate process in a temporary catalogue folder and checks
// its exit status, its output and the files it leaves. Most tests go through Merge, which sets the
// folder and the Russian locale. Two go around it: one passes a suggested command to a shell, and
// the other forks a child so that it can be killed at a random moment. Several tests run the
// program repeatedly on one folder, so their runs depend on what the earlier ones left.
const std::string kJanr = Cp(u"1\r\n0$Роман\r\n1$Поэзия\r\n");
const std::string kPolka = Cp(u"0\r\n0$Полка 1\r\n");
// Added to the environment of each Merge run, because the expected texts are Russian; the help
// check below sets the C locale and gets English.
const std::vector<std::string> kRussian = {"LC_ALL=ru_RU.UTF-8"};

// Takes the book file as finished bytes with its header, so the caller must keep the count right.
// The tables are the same each time: two genres and one shelf.
void WriteCatalogue(const TempCatalogueDir& dir, const std::string& books) {
    dir.Write(kBookFileName, books);
    dir.Write(kJanrFileName, kJanr);
    dir.Write(kPolkaFileName, kPolka);
}

// The catalogue folder is the working directory, so file arguments can be bare names and --dir can
// be left out.
ProgramRun Merge(const TempCatalogueDir& dir, const std::vector<std::string>& args) {
    return testing::RunProgram(TOMEWISE_MERGE_PATH, args, dir.path(), kRussian);
}

// Three runs on one folder: compare, take, compare again. The last finds no differences only
// because the second brought Pushkin in.
TEST(MergeToolTest, PrintsTheDifferencesInRussianAndTakesThem) {
    TempCatalogueDir dir;
    WriteCatalogue(dir, Cp(u"1\r\n1$Толстой$Война и мир$1978$0$0\r\n"));
    dir.Write("bBook.tmw.window-20270104-101500",
              Cp(u"2\r\n1$Толстой$Война и мир$1978$0$0\r\n2$Пушкин$Стихи$1990$1$0\r\n"));

    // Without a take option the program just compares, and differences alone do not make it fail:
    // the status is 0.
    const ProgramRun compared = Merge(dir, {"bBook.tmw.window-20270104-101500"});
    EXPECT_EQ(compared.status, 0) << compared.err;
    EXPECT_EQ(compared.err, "");
    EXPECT_NE(
        compared.out.find("Только в другом файле (книг: 1):\n  2\tПушкин\tСтихи\t1990\tПоэзия\tПолка 1\n"
                          "Совпадают: 1; только в каталоге: 0; только в другом файле: 1; изменены: 0.\n"),
        std::string::npos)
        << compared.out;

    const ProgramRun taken = Merge(dir, {"--take-new", "bBook.tmw.window-20270104-101500"});
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_NE(taken.out.find("Добавлено книг: 1 (номера 2..2).\n"), std::string::npos) << taken.out;
    EXPECT_EQ(dir.Read(kBookFileName),
              Cp(u"2\r\n1$Толстой$Война и мир$1978$0$0\r\n2$Пушкин$Стихи$1990$1$0\r\n"));
    // The backup holds the one-book catalogue as it was just before the save.
    EXPECT_EQ(dir.Read("bBook.tmw.bak"), Cp(u"1\r\n1$Толстой$Война и мир$1978$0$0\r\n"));

    const ProgramRun again = Merge(dir, {"bBook.tmw.window-20270104-101500"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("Различий нет: совпадают все книги (2).\n"), std::string::npos) << again.out;
}

// A folder another program holds is named by its full path, whether it was
// given as "." or not given at all.
TEST(MergeToolTest, ALockedFolderIsNamedByItsFullPath) {
    TempCatalogueDir dir;
    WriteCatalogue(dir, Cp(u"1\r\n1$Толстой$Война и мир$1978$0$0\r\n"));
    dir.Write("bBook.tmw.bak", Cp(u"2\r\n1$Толстой$Война и мир$1978$0$0\r\n2$Пушкин$Стихи$1990$1$0\r\n"));
    // The test process itself plays the other program. The lock is kept in a named variable so
    // that it is still held during both runs below.
    const Expected<FolderLock> held = FolderLock::Acquire(dir.path());
    ASSERT_TRUE(held.ok());
    // The expected path is made absolute and normalized, so a message that echoed "." would not
    // match.
    const std::string locked =
        "tomewise-merge: " + Utf8FromPath(std::filesystem::absolute(dir.path()).lexically_normal()) +
        ": каталог в этой папке уже открыт другой программой Tomewise\n";
    // The list is copied for each round because the loop adds to it. The second round starts empty
    // and so leaves the folder to the working directory.
    for (std::vector<std::string> args : {std::vector<std::string>{"--dir", "."}, {}}) {
        args.insert(args.end(), {"--take-new", "bBook.tmw.bak"});
        const ProgramRun run = Merge(dir, args);
        EXPECT_EQ(run.status, 1);
        // Searching backwards from position 0 finds the text only at the very start, so nothing
        // may be printed before this message.
        EXPECT_EQ(run.err.rfind(locked, 0), 0U) << run.err;
    }
}

// Covers no file, two files, --take-all, --add-missing without a take option, the catalogue's own
// book file and the lock file. No file "a" exists in the folder, yet the status is 2 and not a
// failure to find it, so the arguments are judged first.
TEST(MergeToolTest, UsageErrorsExitTwoWithTheUsageLine) {
    TempCatalogueDir dir;
    WriteCatalogue(dir, "0\r\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{},
                                                                                      {"a", "b"},
                                                                                      {"--take-all", "a"},
                                                                                      {"--add-missing", "a"},
                                                                                      {"bBook.tmw"},
                                                                                      {"bBook.tmw.lock"}}) {
        const ProgramRun run = Merge(dir, args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Использование: tomewise-merge"), std::string::npos) << run.err;
        // The usage line goes to the error stream; a script reading standard output gets nothing.
        EXPECT_EQ(run.out, "");
    }
    const ProgramRun help = testing::RunProgram(TOMEWISE_MERGE_PATH, {"--help"}, dir.path(), {"LC_ALL=C"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tomewise-merge - compares a Tomewise catalogue"), std::string::npos) << help.out;
}

#ifndef _WIN32
// The command the window names for a side copy, run by a shell as the user
// would paste it, takes the copy's books in, whatever the folder's name.
TEST(MergeToolTest, TheCommandTheWindowNamesMergesTheSideCopy) {
    TempCatalogueDir parent;
    // The space, the apostrophe and the double quotes would each break a command that was quoted
    // carelessly.
    const std::filesystem::path folder = parent.path() / "Книги Анны's \"домашние\"";
    std::filesystem::create_directory(folder);
    const std::string copy = "bBook.tmw.window-20270104-060500";
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // program starts.
    const auto write = [&folder](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    write(kBookFileName, Cp(u"1\r\n1$Пушкин А.С.$Евгений Онегин$1833$0$0\r\n"));
    write(kJanrFileName, kJanr);
    write(kPolkaFileName, kPolka);
    write(copy, Cp(u"2\r\n1$Пушкин А.С.$Евгений Онегин$1833$0$0\r\n2$Лесков Н.С.$Левша$1881$1$0\r\n"));
    const std::string said = DescribeMergeCommand(folder.string(), (folder / copy).string());
    const std::string prefix = "Перенести их в каталог: tomewise-merge ";
    // Must stop the test on a mismatch, since the command is cut out below by the length of this
    // prefix.
    ASSERT_EQ(said.rfind(prefix, 0), 0U) << said;
    // Puts the path of the built program in place of the bare name and leaves the suggested
    // arguments exactly as given, so their own quoting is what the shell sees.
    const std::string command =
        std::string("'") + TOMEWISE_MERGE_PATH + "' " + said.substr(prefix.size()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(folder / kBookFileName, std::ios::binary);
    const std::string books((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search starts at the separator, so the book's number is left open while author, title,
    // year, genre and shelf are fixed.
    EXPECT_NE(books.find(Cp(u"$Лесков Н.С.$Левша$1881$1$0\r\n")), std::string::npos) << books;
}

// Books enough for a save that takes a while.
std::string ManyBooks(int count, int from, int genre) {
    std::string lines;
    // Numbers run from the start value for count books, without a header: 50000 from 100001 ends
    // at 150000. Each book has its own author, so none is a duplicate of another.
    for (int i = from; i < from + count; ++i) {
        lines += std::to_string(i) + "$Author " + std::to_string(i) + "$A title$1950$" +
                 std::to_string(genre) + "$0\r\n";
    }
    return lines;
}

// Killed at any moment, the merge leaves the catalogue as it was, the old
// books with the new table (an entry no book uses yet), or the whole merged
// catalogue; never a part of it, nor a book whose genre is not there.
TEST(MergeToolTest, AKillDuringTheSaveLeavesTheOldOrTheWholeNewCatalogue) {
    const std::string oldBooks = "100000\r\n" + ManyBooks(100000, 1, 0);
    TempCatalogueDir other;
    // The first 100000 books equal those here, and the other 50000 use genre 2, which is missing
    // here. The merge therefore has to save the genre table as well as the books.
    other.Write(kBookFileName, "150000\r\n" + ManyBooks(100000, 1, 0) + ManyBooks(50000, 100001, 2));
    other.Write(kJanrFileName, Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n"));
    other.Write(kPolkaFileName, kPolka);
    const std::string otherFile = (other.path() / kBookFileName).string();

    // An undisturbed merge supplies the exact bytes of the finished state for the killed runs to
    // be compared with.
    TempCatalogueDir reference;
    WriteCatalogue(reference, oldBooks);
    ASSERT_EQ(Merge(reference, {"--take-new", "--add-missing", otherFile}).status, 0);
    const std::string newBooks = reference.Read(kBookFileName);
    const std::string newJanr = reference.Read(kJanrFileName);
    // If the merge had changed nothing, old and new would be the same and the checks below would
    // prove nothing.
    ASSERT_NE(newBooks, oldBooks);

    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // the machine's speed.
    std::mt19937 random(28);
    std::map<std::string, int> seen;
    for (int round = 0; round < 30; ++round) {
        TempCatalogueDir dir;
        WriteCatalogue(dir, oldBooks);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child goes straight to exec. It leaves with _exit on failure, so it does not run the
        // exit handlers or flush the buffers it copied from the test process.
        if (child == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(TOMEWISE_MERGE_PATH, TOMEWISE_MERGE_PATH, "--take-new", "--add-missing",
                    otherFile.c_str(), nullptr);
            ::_exit(127);
        }
        // Waits up to 120 milliseconds, so some kills may come before the save and some after the
        // program has finished. An ended child keeps its process id until it is waited for, so the
        // late kill cannot hit another process.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 120000)(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the files are read. Its status is not
        // checked, as being killed and finishing in time are both acceptable.
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string books = dir.Read(kBookFileName);
        const std::string janr = dir.Read(kJanrFileName);
        EXPECT_TRUE(books == oldBooks || books == newBooks) << "round " << round;
        EXPECT_TRUE(janr == kJanr || janr == newJanr) << "round " << round;
        // Merged books with the old table would point at genre 2, which does not exist there, so
        // the table has to be in place before the books.
        EXPECT_FALSE(books == newBooks && janr != newJanr) << "round " << round;
        // The key is empty for an untouched catalogue, "genres" for the new table alone and
        // "books+genres" for the whole merge.
        ++seen[std::string(books == newBooks ? "books+" : "") + (janr == newJanr ? "genres" : "")];
    }
    // The tally shows which moments the kills hit. It is printed and not checked, because it
    // varies with timing.
    for (const auto& [state, count] : seen)
        std::printf("%s: %d\n", state.empty() ? "old" : state.c_str(), count);
}
#endif

}  // namespace
}  // namespace tomewise
