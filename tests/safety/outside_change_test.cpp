// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Other programs at work on the catalogue folder while it is open: an editor
// or a sync client replacing or changing the book file, the folder deleted
// and made again, a book file linked into a folder that a window holds, and
// a folder the user may only read.

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core_test_text.h"
#include "injected_faults.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/folder_lock.h"
#include "store/load_base.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

namespace fs = std::filesystem;
using tomewise::testing::SystemText;

const std::string kLoaded = "1\r\n1$Loaded$Book$1900$0$0\r\n";
const std::string kOutside = "1\r\n1$From$Elsewhere$1901$0$0\r\n";

class OutsideChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteTestTables(dir);
        dir.Write(kBookFileName, kLoaded);
        LoadBase(catalogue, files);
        catalogue = MakeCatalogue(2, "window");
    }
    // Puts `bytes` in place of the book file the way an editor or a sync
    // client does: a new file renamed over it.
    void ReplaceBookFile(const std::string& bytes) {
        dir.Write("incoming", bytes);
        fs::rename(dir.path() / "incoming", dir.path() / kBookFileName);
    }
    ScratchDir dir;
    CatalogueFiles files{dir.path()};
    Catalogue catalogue;
};

TEST(OutsideChangeKindsTest, AReplacedOrRewrittenBookFileIsNeverWrittenOver) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "changed in place" : "replaced");
        ScratchDir dir;
        WriteTestTables(dir);
        dir.Write(kBookFileName, kLoaded);
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        LoadBase(catalogue, files);
        if (inPlace) {
            std::ofstream(dir.path() / kBookFileName, std::ios::binary | std::ios::app)
                << "2$More$Lines$1902$0$0\r\n";
        } else {
            dir.Write("incoming", kOutside);
            fs::rename(dir.path() / "incoming", dir.path() / kBookFileName);
        }
        const std::string outside = dir.Read(kBookFileName);
        const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(2, "window"), files);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, ErrorKind::ChangedOutside);
        EXPECT_EQ(dir.Read(kBookFileName), outside);
        EXPECT_FALSE(dir.Exists(kBookBackupFileName));
        // Once the window has shown the outside version, its saves go on.
        LoadBase(catalogue, files);
        ASSERT_TRUE(SaveBase(MakeCatalogue(1, "next"), files).ok());
        EXPECT_EQ(dir.Read(kBookBackupFileName), outside);
    }
}

TEST_F(OutsideChangeTest, AVersionThatComesAtTheLastMomentIsKeptUnderItsOwnName) {
    const Expected<SaveOutcome> saved = SaveBase(catalogue, files, [this]() -> Expected<void> {
        ReplaceBookFile(kOutside);
        return {};
    });
    ASSERT_TRUE(saved.ok()) << SystemText(saved.error());
    const std::string kept = saved.value().otherVersionKeptAs;
    ASSERT_EQ(kept.rfind("bBook.tmw.other-", 0), 0U) << kept;
    EXPECT_EQ(dir.Read(kept), kOutside);
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(catalogue));
    EXPECT_EQ(dir.Read(kBookBackupFileName), kLoaded);
}

// Where the last moment's version cannot be given a name of its own, it is
// put back in place and the save is undone; the window's books are kept
// beside it instead.
TEST_F(OutsideChangeTest, AVersionThatCannotBeKeptUnderItsOwnNameIsPutBack) {
    std::unique_ptr<InjectedFault> keepFails;
    const Expected<SaveOutcome> saved = SaveBase(catalogue, files, [this, &keepFails]() -> Expected<void> {
        ReplaceBookFile(kOutside);
        // The swap of the new file in goes through; the move of the other
        // version to its own name after it fails.
        keepFails = std::make_unique<InjectedFault>(FaultyCall::Renameat2, 2, EIO);
        return {};
    });
    ASSERT_TRUE(keepFails->Fired());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::ChangedOutside);
    EXPECT_EQ(dir.Read(kBookFileName), kOutside);
    ASSERT_EQ(files.KeptVersion().rfind("bBook.tmw.window-", 0), 0U) << files.KeptVersion();
    EXPECT_EQ(dir.Read(files.KeptVersion()), FormatBookFile(catalogue));
    for (const std::string& name : dir.Listing()) {
        EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    }
}

// The checked save swaps the new file in with renameat2; where the swap
// fails the save fails whole, and where the file system has no swap
// (EINVAL) a plain rename does.
TEST_F(OutsideChangeTest, TheSwapOfTheNewFileFailsWholeOrFallsBackToARename) {
    {
        const InjectedFault fault(FaultyCall::Renameat2, 1, EIO);
        const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
        ASSERT_TRUE(fault.Fired());
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(SystemText(saved.error()), "bBook.tmw: " + std::string(std::strerror(EIO)));
    }
    EXPECT_EQ(dir.Read(kBookFileName), kLoaded);
    EXPECT_EQ(dir.Listing(),
              (std::set<std::string>{kBookFileName, kBookBackupFileName, kJanrFileName, kPolkaFileName}));
    {
        const InjectedFault fault(FaultyCall::Renameat2, 1, EINVAL);
        ASSERT_TRUE(SaveBase(catalogue, files).ok());
        ASSERT_TRUE(fault.Fired());
    }
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(catalogue));
    EXPECT_EQ(dir.Read(kBookBackupFileName), kLoaded);
}

TEST_F(OutsideChangeTest, OurOwnSavesAndADeletedBookFileAreNoOutsideChange) {
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    ASSERT_TRUE(SaveBase(MakeCatalogue(3, "again"), files).ok());
    fs::remove(dir.path() / kBookFileName);
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(catalogue));
}

TEST_F(OutsideChangeTest, AFolderDeletedAndMadeAgainIsSavedToAndLockedAgain) {
    ASSERT_TRUE(files.Lock().ok());
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(catalogue));
    const Expected<FolderLock> other = FolderLock::Acquire(dir.path());
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().kind, ErrorKind::FolderLocked);
}

TEST(LinkedCatalogueLockTest, ABookFileLinkedIntoAHeldFolderIsRefused) {
    ScratchDir held;
    ScratchDir other;
    held.Write(kBookFileName, kLoaded);
    fs::create_symlink(held.path() / kBookFileName, other.path() / kBookFileName);
    const Expected<FolderLock> window = FolderLock::Acquire(held.path());
    ASSERT_TRUE(window.ok());
    const Expected<FolderLock> tool = FolderLock::AcquireForCatalogue(other.path());
    ASSERT_FALSE(tool.ok());
    EXPECT_EQ(tool.error().kind, ErrorKind::FolderLocked);
}

// Where flock is refused for a folder (ENOLCK, EBADF and the like), the
// lock file's fcntl lock keeps a second program out just the same and goes
// when the lock does.
TEST(FolderLockFallbackTest, ALockFileServesWhereFlockIsNotSupported) {
    for (const int unsupported : {ENOLCK, EBADF, EOPNOTSUPP, EINVAL}) {
        ScratchDir dir;
        std::optional<FolderLock> held;
        {
            const InjectedFault fault(FaultyCall::Flock, 1, unsupported);
            Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
            ASSERT_TRUE(lock.ok());
            ASSERT_TRUE(fault.Fired());
            EXPECT_TRUE(lock.value().Held());
            held.emplace(std::move(lock.value()));
        }
        EXPECT_TRUE(dir.Exists(kLockFileName));
        // A second program meets the lock file's lock (fcntl locks belong to
        // the process, so it must be another one).
        const ChildOutcome other = RunInChild([&]() -> std::string {
            const InjectedFault fault(FaultyCall::Flock, 1, unsupported);
            const Expected<FolderLock> second = FolderLock::Acquire(dir.path());
            return second.ok()                                      ? "taken"
                   : second.error().kind == ErrorKind::FolderLocked ? "locked"
                                                                    : "failed";
        });
        EXPECT_EQ(other.output, "locked");
        held.reset();
        EXPECT_FALSE(dir.Exists(kLockFileName));
    }
}

// What a lock try in another process comes to: "taken", "locked",
// "not lockable" (taken, holding nothing) or "failed".
std::string LockInChild(const fs::path& dir, std::optional<FaultyCall> refused) {
    const ChildOutcome other = RunInChild([&]() -> std::string {
        std::optional<InjectedFault> fault;
        if (refused) fault.emplace(*refused, 1, ENOLCK);
        const Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(dir);
        if (!lock.ok()) return lock.error().kind == ErrorKind::FolderLocked ? "locked" : "failed";
        return lock.value().Held() ? "taken" : "not lockable";
    });
    EXPECT_TRUE(other.exitedNormally);
    return other.output;
}

// Every program takes the folder's flock and the lock file's fcntl lock,
// each where it works: one that has only one kind (its flock refused, as
// through a path where the file system has none, or its lock file's lock)
// is kept out by a holder of the other kind, and each kind goes with the
// lock.
TEST(FolderLockKindsTest, AHolderOfEitherKindKeepsOutAProgramThatHasOnlyTheOther) {
    struct Case {
        const char* name;
        std::optional<FaultyCall> holderRefused;
        std::optional<FaultyCall> contenderRefused;
    };
    const Case cases[] = {
        {"holder with both, contender without flock", std::nullopt, FaultyCall::Flock},
        {"holder without flock, contender with both", FaultyCall::Flock, std::nullopt},
        {"holder without the lock file, contender with both", FaultyCall::FcntlLock, std::nullopt},
        {"holder with both, contender without the lock file", std::nullopt, FaultyCall::FcntlLock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::optional<FolderLock> held;
        {
            std::optional<InjectedFault> fault;
            if (c.holderRefused) fault.emplace(*c.holderRefused, 1, ENOLCK);
            Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(dir.path());
            ASSERT_TRUE(lock.ok()) << SystemText(lock.error());
            ASSERT_TRUE(!fault || fault->Fired());
            ASSERT_TRUE(lock.value().Held());
            held.emplace(std::move(lock.value()));
        }
        // The lock file is there exactly while its lock is held.
        EXPECT_EQ(dir.Exists(kLockFileName), c.holderRefused != FaultyCall::FcntlLock);
        EXPECT_EQ(LockInChild(dir.path(), c.contenderRefused), "locked");
        held.reset();
        EXPECT_TRUE(dir.Listing().empty());
        EXPECT_EQ(LockInChild(dir.path(), c.contenderRefused), "taken");
        EXPECT_TRUE(dir.Listing().empty());
    }
}

struct FileState {
    std::string bytes;
    struct stat status {};
};

FileState StateOf(const ScratchDir& dir, const char* name) {
    FileState state{dir.Read(name), {}};
    EXPECT_EQ(::lstat((dir.path() / name).c_str(), &state.status), 0) << name;
    return state;
}

void ExpectUnchanged(const FileState& before, const FileState& after, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.status.st_ino, before.status.st_ino);
    EXPECT_EQ(after.status.st_mode, before.status.st_mode);
    EXPECT_EQ(after.status.st_nlink, before.status.st_nlink);
    EXPECT_EQ(after.status.st_mtim.tv_sec, before.status.st_mtim.tv_sec);
    EXPECT_EQ(after.status.st_mtim.tv_nsec, before.status.st_mtim.tv_nsec);
}

// Something planted under the lock file's name is never opened through,
// written, locked or removed: the catalogue files stay as they were, the
// folder's flock still keeps others out, and a program without flock finds
// no lock at all and says so.
TEST(FolderLockKindsTest, APlantedLinkAtTheLockFileIsNotFollowed) {
    enum class Planted { LinkToBookFile, LinkToMissingFile, SecondNameOfBookFile, Folder };
    const std::pair<const char*, Planted> cases[] = {
        {"a link to the book file", Planted::LinkToBookFile},
        {"a link to a file not there", Planted::LinkToMissingFile},
        {"a second name of the book file", Planted::SecondNameOfBookFile},
        {"a folder", Planted::Folder},
    };
    for (const auto& [name, planted] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        ScratchDir elsewhere;
        WriteTestTables(dir);
        dir.Write(kBookFileName, kLoaded);
        const fs::path lockName = dir.path() / kLockFileName;
        const fs::path missing = elsewhere.path() / "made-through-the-link";
        switch (planted) {
            case Planted::LinkToBookFile:
                fs::create_symlink(kBookFileName, lockName);
                break;
            case Planted::LinkToMissingFile:
                fs::create_symlink(missing, lockName);
                break;
            case Planted::SecondNameOfBookFile:
                fs::create_hard_link(dir.path() / kBookFileName, lockName);
                break;
            case Planted::Folder:
                fs::create_directory(lockName);
                break;
        }
        const char* const catalogueFiles[] = {kBookFileName, kJanrFileName, kPolkaFileName};
        std::vector<FileState> before;
        for (const char* file : catalogueFiles) before.push_back(StateOf(dir, file));
        struct stat plantedBefore {};
        ASSERT_EQ(::lstat(lockName.c_str(), &plantedBefore), 0);
        {
            const Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(dir.path());
            ASSERT_TRUE(lock.ok()) << SystemText(lock.error());
            EXPECT_TRUE(lock.value().Held());  // by the folder's flock
            EXPECT_EQ(LockInChild(dir.path(), std::nullopt), "locked");
            EXPECT_EQ(LockInChild(dir.path(), FaultyCall::Flock), "not lockable");
        }
        for (std::size_t i = 0; i < std::size(catalogueFiles); ++i) {
            ExpectUnchanged(before[i], StateOf(dir, catalogueFiles[i]), catalogueFiles[i]);
        }
        EXPECT_FALSE(fs::exists(missing));
        struct stat plantedAfter {};
        ASSERT_EQ(::lstat(lockName.c_str(), &plantedAfter), 0);
        EXPECT_EQ(plantedAfter.st_ino, plantedBefore.st_ino);
        EXPECT_EQ(plantedAfter.st_mode, plantedBefore.st_mode);
    }
}

// The lock file is made for the lock and goes with it. A program killed
// with the lock leaves it behind (nothing can remove it then); the next
// lock takes it over and removes it. A file under that name with bytes in
// it is no lock file of ours: it serves as the lock but is left as it was.
TEST(FolderLockKindsTest, TheLockFileLeavesNoLitterBehind) {
    ScratchDir dir;
    {
        const Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(dir.Listing(), std::set<std::string>{kLockFileName});
    }
    EXPECT_TRUE(dir.Listing().empty());

    const ChildOutcome killed = RunInChild([&]() -> std::string {
        Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        if (!lock.ok()) return "failed";
        // Never released: the process ends as a killed one does.
        (void)new FolderLock(std::move(lock.value()));
        return "held";
    });
    ASSERT_EQ(killed.output, "held");
    ASSERT_EQ(dir.Listing(), std::set<std::string>{kLockFileName});
    {
        const Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        ASSERT_TRUE(lock.ok()) << SystemText(lock.error());
        EXPECT_EQ(LockInChild(dir.path(), FaultyCall::Flock), "locked");
    }
    EXPECT_TRUE(dir.Listing().empty());

    dir.Write(kLockFileName, "someone's notes");
    {
        const Expected<FolderLock> lock = FolderLock::Acquire(dir.path());
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(LockInChild(dir.path(), FaultyCall::Flock), "locked");
    }
    EXPECT_EQ(dir.Read(kLockFileName), "someone's notes");
}

TEST(ReadOnlyFolderTest, AReaderTakesNoLockAndKeepsNoWriterOut) {
    ScratchDir dir;
    dir.Write(kBookFileName, kLoaded);
    ::chmod((dir.path() / kBookFileName).c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return "skip";
        CatalogueFiles files(dir.path());
        if (!files.Lock().ok()) return "lock failed";
        const bool writerKeptOut = !FolderLock::Acquire(dir.path()).ok();
        return std::string(files.ReadOnly() ? "read-only" : "writable") +
               (writerKeptOut ? ", locked" : ", open");
    });
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(outcome.exitedNormally);
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(outcome.output, "read-only, open");
}

}  // namespace
}  // namespace tomewise::safety
