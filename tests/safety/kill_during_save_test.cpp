// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A process killed at any moment of a save leaves a book file that is wholly
// the catalogue of the save before or of the one it was doing: a child saves
// two large catalogues in turn, over and over, and is killed with SIGKILL at
// random moments.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "texts/load_problem_text.h"

namespace tomewise::safety {
namespace {

constexpr int kKills = 200;
constexpr std::int32_t kBooks = 20000;

void SleepFor(std::chrono::nanoseconds duration) {
    timespec rest{static_cast<time_t>(duration.count() / 1000000000),
                  static_cast<long>(duration.count() % 1000000000)};
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

// The child's own copies of the catalogues are the parent's pages.
[[noreturn]] void SaveForever(Catalogue& a, Catalogue& b, const std::filesystem::path& dir) {
    ::alarm(60);  // never outlives a test that lost track of it
    CatalogueFiles files(dir);
    for (;;) {
        (void)SaveBase(a, files);
        (void)SaveBase(b, files);
    }
}

// Temporary files of saves in the directory.
std::size_t TemporaryFiles(const ScratchDir& dir) {
    std::size_t count = 0;
    for (const std::string& name : dir.Listing()) count += name.find(".saving-") != std::string::npos ? 1 : 0;
    return count;
}

TEST(KillDuringSaveTest, BookFileIsAlwaysOneWholeCatalogue) {
    ScratchDir dir;
    WriteTestTables(dir);
    // Different sizes and different lines: a mixture or a cut shows.
    Catalogue a = MakeCatalogue(kBooks, "A");
    Catalogue b = MakeCatalogue(kBooks - 1, "B");
    const std::string fileA = FormatBookFile(a);
    const std::string fileB = FormatBookFile(b);

    Catalogue first = a;
    CatalogueFiles firstRun(dir.path());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveBase(first, firstRun).ok());
    const auto saveTime = std::chrono::steady_clock::now() - start;
    // A child first keeps its backup, then saves A, B, A, ...: kills spread
    // over about four saves land in every step of the first few. On a busy
    // machine saves take longer than the one measured here; while no kill
    // has yet come after a save of B, the spread doubles every 20 kills.
    auto window =
        std::chrono::duration_cast<std::chrono::nanoseconds>(saveTime * 4) + std::chrono::microseconds(200);

    std::mt19937_64 random(20240521);
    int foundA = 0, foundB = 0, killedMidSave = 0;
    std::string before = fileA;
    for (int kill = 0; kill < kKills; ++kill) {
        if (kill > 0 && kill % 20 == 0 && foundB == 0) window *= 2;
        std::uniform_int_distribution<std::int64_t> delay(0, window.count());
        const std::size_t entriesBefore = dir.Listing().size();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(a, b, dir.path());
        SleepFor(std::chrono::nanoseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        const std::string after = dir.Read(kBookFileName);
        ASSERT_TRUE(after == fileA || after == fileB)
            << "kill " << kill << ": a file of " << after.size() << " bytes is neither catalogue";
        (after == fileA ? foundA : foundB) += 1;
        if (dir.Listing().size() > entriesBefore || after != before) ++killedMidSave;

        // The backup is not there until a child got as far as keeping it.
        if (dir.Listing().contains(kBookBackupFileName)) {
            const std::string backup = dir.Read(kBookBackupFileName);
            ASSERT_TRUE(backup == fileA || backup == fileB) << "kill " << kill << ": the backup is broken";
        }

        // Left-over temporary files never disturb a load.
        Catalogue loaded;
        CatalogueFiles loading(dir.path());
        LoadReport report = LoadBase(loaded, loading);
        ASSERT_TRUE(report.ok()) << "kill " << kill << ": " << DescribeProblem(report.problems.front());
        ASSERT_TRUE(SameCatalogue(after == fileA ? a : b, loaded)) << "kill " << kill;
        before = after;
    }

    // Whatever the killed saves left behind, the next save clears away.
    const std::size_t leftOver = TemporaryFiles(dir);
    Catalogue last = b;
    CatalogueFiles lastRun(dir.path());
    Expected<SaveOutcome> saved = SaveBase(last, lastRun);
    ASSERT_TRUE(saved.ok()) << tomewise::testing::SystemText(saved.error());
    EXPECT_EQ(dir.Read(kBookFileName), fileB);
    EXPECT_EQ(dir.Listing(),
              (std::set<std::string>{kBookFileName, kBookBackupFileName, kJanrFileName, kPolkaFileName}));

    std::cout << "[ figures  ] " << kKills << " kills survived (" << foundA << " left A, " << foundB
              << " left B, " << killedMidSave << " changed the directory); " << leftOver
              << " temporary files left by the kills; one save took "
              << std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() << " us\n";
    EXPECT_GT(foundA, 0);
    EXPECT_GT(foundB, 0);
}

}  // namespace
}  // namespace tomewise::safety
