// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What other people's files and programs beside a catalogue can do to the
// real tools: links planted under the names the tools write beside the
// catalogue files, a disk that fills up half-way through --add-missing, a
// kill between its renames, and tomewise-generate on a catalogue.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "store/catalogue_file_names.h"
#include "store/folder_lock.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

namespace fs = std::filesystem;
using testing::Cp;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempCatalogueDir;

const std::string kBook = "1\r\n1$A$T$1950$1$0\r\n";
const std::string kJanr = Cp(u"1\r\n0$Роман\r\n1$Поэзия\r\n");
const std::string kPolka = Cp(u"0\r\n0$Полка 1\r\n");
// One book with a genre and a shelf the tables lack.
const std::string kCsv = Cp(u"Полка;Год;Название;Автор;Жанр\r\nНовая полка;1999;Книга;Автор;Новый жанр\r\n");

void WriteCatalogue(const TempCatalogueDir& dir, const std::string& book = kBook) {
    dir.Write(kBookFileName, book);
    dir.Write(kJanrFileName, kJanr);
    dir.Write(kPolkaFileName, kPolka);
}

std::string ReadPath(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        files[name] = fs::is_symlink(entry.path()) ? "link to " + fs::read_symlink(entry.path()).string()
                      : fs::is_regular_file(entry.path()) ? ReadPath(entry.path())
                                                          : "not a file";
    }
    return files;
}

struct PlantedLinkCase {
    const char* name;
    std::vector<std::string> args;  // the tool's arguments; "CSV" stands for the CSV file
    bool import = false;
    const char* sideName;   // where the link is planted
    std::string sideBytes;  // what the side name must hold afterwards
};

const PlantedLinkCase kPlantedLinks[] = {
    {"AddGenre", {"add", "genre", "Сказки"}, false, "bJanr.tmw.bak", kJanr},
    {"AddShelf", {"add", "shelf", "Кабинет"}, false, "bPolka.tmw.bak", kPolka},
    {"RenameGenre", {"rename", "genre", "1", "Стихи"}, false, "bJanr.tmw.bak", kJanr},
    {"ImportGenreBackup", {"--add-missing", "CSV"}, true, "bJanr.tmw.bak", kJanr},
    {"ImportShelfBackup", {"--add-missing", "CSV"}, true, "bPolka.tmw.bak", kPolka},
    {"ImportBookBackup", {"--add-missing", "CSV"}, true, "bBook.tmw.bak", kBook},
};

class PlantedLinkTest : public ::testing::TestWithParam<PlantedLinkCase> {};

// A link under a side name, to a file outside the folder, a link that leads
// nowhere, or a FIFO: the tool replaces the name and leaves the rest alone.
TEST_P(PlantedLinkTest, TheSideNameIsReplacedAndNothingIsWrittenThroughIt) {
    const PlantedLinkCase& c = GetParam();
    for (const char* planted : {"victim", "dangling", "fifo"}) {
        SCOPED_TRACE(planted);
        TempCatalogueDir outside;
        TempCatalogueDir dir;
        WriteCatalogue(dir);
        outside.Write("victim", "echo owned\n");
        ::chmod((outside.path() / "victim").c_str(), 0600);
        outside.Write("in.csv", kCsv);
        const fs::path side = dir.path() / c.sideName;
        if (std::string(planted) == "fifo") {
            ASSERT_EQ(::mkfifo(side.c_str(), 0600), 0);
        } else {
            fs::create_symlink(outside.path() / (std::string(planted) == "victim" ? "victim" : "none"), side);
        }
        std::vector<std::string> args = c.args;
        for (std::string& arg : args) {
            if (arg == "CSV") arg = (outside.path() / "in.csv").string();
        }
        const ProgramRun run =
            RunProgram(c.import ? TOMEWISE_IMPORT_PATH : TOMEWISE_TABLES_PATH, args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(outside.Read("victim"), "echo owned\n");
        struct stat status {};
        ASSERT_EQ(::stat((outside.path() / "victim").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600U);
        EXPECT_FALSE(fs::exists(outside.path() / "none"));
        EXPECT_FALSE(fs::is_symlink(side));
        EXPECT_TRUE(fs::is_regular_file(side));
        EXPECT_EQ(dir.Read(c.sideName), c.sideBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, PlantedLinkTest, ::testing::ValuesIn(kPlantedLinks),
                         [](const ::testing::TestParamInfo<PlantedLinkCase>& info) {
                             return std::string(info.param.name);
                         });

// A small tmpfs of its own, unmounted at the end; skipped where none can be
// mounted (no root).
class SmallDisk {
  public:
    explicit SmallDisk(const char* size) {
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, size) == 0) mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const fs::path& path() const { return dir_.path(); }

  private:
    TempCatalogueDir dir_;
    bool mounted_ = false;
};

// Books enough for a file of about `bytes`, over the small tables.
std::string ManyBooks(std::size_t bytes) {
    std::string lines;
    int count = 0;
    while (lines.size() < bytes) {
        ++count;
        lines += std::to_string(count) + "$Author of book " + std::to_string(count) + "$A title$1950$1$0\r\n";
    }
    return std::to_string(count) + "\r\n" + lines;
}

TEST(AddMissingTest, AFullDiskLeavesTheFolderByteForByteAsItWas) {
    SmallDisk disk("size=256k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path folder = disk.path() / "catalogue";
    fs::create_directory(folder);
    TempCatalogueDir csv;
    csv.Write("in.csv", kCsv);
    // The new book file cannot fit beside the old one; the tables can.
    for (const auto& [name, bytes] :
         std::map<std::string, std::string>{{kBookFileName, ManyBooks(150 * 1024)},
                                            {kJanrFileName, kJanr},
                                            {kPolkaFileName, kPolka},
                                            {"bBook.tmw.bak", "earlier books"},
                                            {"bJanr.tmw.bak", "earlier genres"},
                                            {"bPolka.tmw.bak", "earlier shelves"}}) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    const auto before = Files(folder);
    const ProgramRun run =
        RunProgram(TOMEWISE_IMPORT_PATH, {"--add-missing", (csv.path() / "in.csv").string()}, folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("не удалось"), std::string::npos) << run.err;
    EXPECT_EQ(Files(folder), before);
}

// Killed at any moment, the import leaves the old catalogue, the old books
// with the new tables (new entries that no book uses yet), or the new
// catalogue; never new books over the old tables.
TEST(AddMissingTest, AKillAtAnyMomentLeavesNoBookWithoutItsGenre) {
    const std::string books = ManyBooks(4 << 20);
    std::mt19937 random(19);
    std::map<std::string, int> seen;
    for (int round = 0; round < 40; ++round) {
        TempCatalogueDir dir;
        WriteCatalogue(dir, books);
        TempCatalogueDir csv;
        csv.Write("in.csv", kCsv);
        const std::string csvPath = (csv.path() / "in.csv").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(TOMEWISE_IMPORT_PATH, TOMEWISE_IMPORT_PATH, "--add-missing", csvPath.c_str(), nullptr);
            ::_exit(127);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const bool newBooks = dir.Read(kBookFileName) != books;
        const bool newGenres = dir.Read(kJanrFileName) != kJanr;
        const bool newShelves = dir.Read(kPolkaFileName) != kPolka;
        EXPECT_FALSE(newBooks && !(newGenres && newShelves)) << "round " << round;
        ++seen[std::string(newBooks ? "books+" : "") + (newGenres ? "genres+" : "") +
               (newShelves ? "shelves" : "")];
    }
    for (const auto& [state, count] : seen)
        std::printf("%s: %d\n", state.empty() ? "old" : state.c_str(), count);
}

TEST(GenerateTest, ACatalogueIsReplacedOnlyWithForce) {
    TempCatalogueDir dir;
    WriteCatalogue(dir);
    const auto before = Files(dir.path());
    const ProgramRun refused = RunProgram(TOMEWISE_GENERATE_PATH, {"3", dir.path().string()}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(Files(dir.path()), before);

    const ProgramRun forced =
        RunProgram(TOMEWISE_GENERATE_PATH, {"3", dir.path().string(), "--force"}, dir.path());
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(dir.Read(kBookFileName).substr(0, 3), "3\r\n");
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kJanrFileName, kPolkaFileName}));
}

TEST(GenerateTest, AFifoOrALockedFolderIsRefusedWithoutWaiting) {
    TempCatalogueDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / kBookFileName).c_str(), 0600), 0);
    ProgramRun run = RunProgram(TOMEWISE_GENERATE_PATH, {"3", ".", "--force"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(dir.Exists(kJanrFileName));  // nothing written before the refusal

    TempCatalogueDir locked;
    Expected<FolderLock> lock = FolderLock::Acquire(locked.path());
    ASSERT_TRUE(lock.ok());
    run = RunProgram(TOMEWISE_GENERATE_PATH, {"3", "."}, locked.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("уже открыт"), std::string::npos) << run.err;
    // Only the held lock's own file: nothing of the tool's.
    EXPECT_EQ(locked.Listing(), std::set<std::string>{kLockFileName});
}

// A program that holds only one kind of the folder's lock: only the lock
// file's fcntl lock (its flock refused, as where a file system has none for
// a folder), or only the folder's flock (its lock file not to be had). The
// real tools take both kinds, so they meet either and change nothing.
TEST(ToolLockTest, TheToolsMeetAHolderOfEitherKindAlone) {
    for (const bool lockFileOnly : {true, false}) {
        SCOPED_TRACE(lockFileOnly ? "only the lock file is held" : "only the folder is held");
        TempCatalogueDir dir;
        WriteCatalogue(dir);
        TempCatalogueDir csv;
        csv.Write("in.csv", kCsv);
        // Read before the lock is taken: closing any descriptor of the lock
        // file would let go of this process's fcntl lock on it.
        auto before = Files(dir.path());
        if (lockFileOnly) before[kLockFileName] = "";
        const int held = lockFileOnly ? ::open((dir.path() / kLockFileName).c_str(),
                                               O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644)
                                      : ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        ASSERT_EQ(lockFileOnly ? ::fcntl(held, F_SETLK, &range) : ::flock(held, LOCK_EX | LOCK_NB), 0);
        const ProgramRun runs[] = {
            RunProgram(TOMEWISE_TABLES_PATH, {"add", "genre", "Сказки"}, dir.path()),
            RunProgram(TOMEWISE_IMPORT_PATH, {"--add-missing", (csv.path() / "in.csv").string()}, dir.path()),
        };
        for (const ProgramRun& run : runs) {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find("уже открыт"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Files(dir.path()), before);
        ::close(held);
    }
}

}  // namespace
}  // namespace tomewise
