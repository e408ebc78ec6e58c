// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Two versions of the catalogue at once: the copies a save keeps beside the
// book file are never replaced, each damaged version gets its own, the file
// a load read is the one a save checks, and a catalogue that could not be
// read whole is never saved over.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "catalogue/table_folder.h"
#include "core_test_text.h"
#include "injected_faults.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/file_io.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "texts/error_text.h"
#include "texts/system_reason.h"

namespace tomewise::safety {
namespace {

namespace fs = std::filesystem;
using tomewise::testing::SystemText;

const std::string kLoaded = "1\r\n1$Loaded$Book$1900$0$0\r\n";
const std::string kOutside = "1\r\n1$From$Elsewhere$1901$0$0\r\n";

// Puts `bytes` in place of the book file the way an editor or a sync client
// does: a new file renamed over it.
void ReplaceBookFile(const ScratchDir& dir, const std::string& bytes) {
    dir.Write("incoming", bytes);
    fs::rename(dir.path() / "incoming", dir.path() / kBookFileName);
}

// Whatever stands under a side copy's name (an earlier copy, a folder, a
// link planted there) is left exactly as it is; the copy takes the next
// free name.
TEST(KeepUnderNewNameTest, NeverReplacesFollowsOrOpensWhatIsUnderTheName) {
    struct Case {
        const char* what;
        std::function<void(const ScratchDir&)> plant;
    };
    const Case cases[] = {
        {"an earlier copy", [](const ScratchDir& dir) { dir.Write("side", "earlier"); }},
        {"a folder", [](const ScratchDir& dir) { fs::create_directory(dir.path() / "side"); }},
        {"a link to a file",
         [](const ScratchDir& dir) {
             dir.Write("target", "the user's own");
             fs::create_symlink(dir.path() / "target", dir.path() / "side");
         }},
        {"a dangling link",
         [](const ScratchDir& dir) { fs::create_symlink(dir.path() / "nowhere", dir.path() / "side"); }},
        {"a FIFO", [](const ScratchDir& dir) { ASSERT_EQ(mkfifo((dir.path() / "side").c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        c.plant(dir);
        const fs::file_status before = fs::symlink_status(dir.path() / "side");
        const Expected<std::string> kept = KeepUnderNewName(dir.path() / "side", "books", 0644);
        ASSERT_TRUE(kept.ok()) << SystemText(kept.error());
        EXPECT_EQ(kept.value(), "side-2");
        EXPECT_EQ(dir.Read("side-2"), "books");
        EXPECT_EQ(fs::symlink_status(dir.path() / "side").type(), before.type());
        if (dir.Exists("target")) {
            EXPECT_EQ(dir.Read("target"), "the user's own");
        }
        EXPECT_FALSE(dir.Exists("nowhere"));
        for (const std::string& name : dir.Listing()) {
            EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
        }
    }
}

TEST(KeepUnderNewNameTest, ACopyThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    ScratchDir dir;
    const InjectedFault full(FaultyCall::Write, 1, ENOSPC);
    const Expected<std::string> kept = KeepUnderNewName(dir.path() / "side", "books", 0644);
    ASSERT_TRUE(full.Fired());
    ASSERT_FALSE(kept.ok());
    EXPECT_EQ(kept.error().errnum, ENOSPC);
    EXPECT_TRUE(dir.Listing().empty());
}

class TwoVersionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteTestTables(dir);
        dir.Write(kBookFileName, kLoaded);
        LoadBase(loaded, files);
    }
    // The tables are read before the books: without them the next read of
    // a load is the book file's.
    void RemoveTables() {
        fs::remove(dir.path() / kJanrFileName);
        fs::remove(dir.path() / kPolkaFileName);
    }
    ScratchDir dir;
    CatalogueFiles files{dir.path()};
    Catalogue loaded;
};

// Two outside changes met in the same second (or in the repeated hour of a
// change of clocks) give two window copies, neither replacing the other.
TEST_F(TwoVersionsTest, EveryWindowCopyOfARunKeepsItsOwnName) {
    std::set<std::string> kept;
    for (int round = 1; round <= 3; ++round) {
        ReplaceBookFile(dir, "1\r\n1$Outside$Round " + std::to_string(round) + "$1901$0$0\r\n");
        const Catalogue window = MakeCatalogue(round, "window" + std::to_string(round));
        const Expected<SaveOutcome> saved = SaveBase(window, files);
        ASSERT_FALSE(saved.ok());
        ASSERT_EQ(saved.error().kind, ErrorKind::ChangedOutside);
        ASSERT_FALSE(files.KeptVersion().empty());
        EXPECT_TRUE(kept.insert(files.KeptVersion()).second) << files.KeptVersion();
        EXPECT_EQ(dir.Read(files.KeptVersion()), FormatBookFile(window));
        LoadBase(loaded, files);
    }
    // The earlier copies still hold their own books.
    int round = 0;
    for (const std::string& name : kept) {
        EXPECT_EQ(name.rfind("bBook.tmw.window-", 0), 0U) << name;
        EXPECT_NE(dir.Read(name).find("window"), std::string::npos);
        ++round;
    }
    EXPECT_EQ(round, 3);
}

// Each damaged version that another program puts in during a run is kept
// before the first save over it; the same version reloaded is kept once.
TEST_F(TwoVersionsTest, EveryDamagedVersionOfARunIsKeptOnce) {
    const std::string firstDamaged = "2\r\n1$First$Damaged\r\n";
    const std::string secondDamaged = "3\r\n1$Second$Damaged$1$0$0\r\n\r\n\r\n";
    std::set<std::string> originals;
    for (const std::string& damaged : {firstDamaged, secondDamaged}) {
        ReplaceBookFile(dir, damaged);
        LoadBase(loaded, files);
        ASSERT_FALSE(files.PendingOriginalCopy().empty());
        ASSERT_TRUE(SaveBase(loaded, files).ok());
        // Saved again, and reloaded as it now is: nothing more to keep.
        LoadBase(loaded, files);
        EXPECT_TRUE(files.PendingOriginalCopy().empty());
        ASSERT_TRUE(SaveBase(loaded, files).ok());
    }
    for (const std::string& name : dir.Listing()) {
        if (name.rfind("bBook.tmw.damaged-", 0) == 0) originals.insert(dir.Read(name));
    }
    EXPECT_EQ(originals, (std::set<std::string>{firstDamaged, secondDamaged}));
}

// Another program renames its version in while the load is still reading
// the book file: the version shown is the one read, and the save that
// follows keeps the newer one instead of writing over it.
TEST_F(TwoVersionsTest, AVersionRenamedInDuringTheReadIsNotSavedOver) {
    RemoveTables();
    const std::string newer = "1\r\n1$Renamed$In Meanwhile$1902$0$0\r\n";
    {
        const InjectedAction renameIn(FaultyCall::Read, 1, [this, &newer] { ReplaceBookFile(dir, newer); });
        LoadBase(loaded, files);
        ASSERT_TRUE(renameIn.Ran());
    }
    ASSERT_EQ(loaded.bookCount, 1);
    EXPECT_EQ(std::string(loaded.books[1].AVTOR.view()), "Loaded");
    const Expected<SaveOutcome> saved = SaveBase(loaded, files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::ChangedOutside);
    EXPECT_EQ(dir.Read(kBookFileName), newer);
    EXPECT_EQ(dir.Read(files.KeptVersion()), FormatBookFile(loaded));
}

// Bytes written in place while the file is read count as another program's
// change too.
TEST_F(TwoVersionsTest, BytesWrittenInPlaceDuringTheReadAreNotSavedOver) {
    RemoveTables();
    {
        const InjectedAction append(FaultyCall::Read, 1, [this] {
            std::ofstream(dir.path() / kBookFileName, std::ios::binary | std::ios::app)
                << "2$Written$Meanwhile$1903$0$0\r\n";
        });
        LoadBase(loaded, files);
        ASSERT_TRUE(append.Ran());
    }
    const std::string outside = dir.Read(kBookFileName);
    const Expected<SaveOutcome> saved = SaveBase(loaded, files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::ChangedOutside);
    EXPECT_EQ(dir.Read(kBookFileName), outside);
}

// A book file that is there but cannot be read is never replaced by the
// nothing that was read of it: every save is refused until a load reads
// it whole, and the file and its backup stay as they were.
TEST_F(TwoVersionsTest, ABookFileThatCouldNotBeReadIsNeverSavedOver) {
    RemoveTables();
    dir.Write(kBookBackupFileName, kOutside);
    {
        const InjectedFault unreadable(FaultyCall::Read, 1, EIO);
        LoadBase(loaded, files);
        ASSERT_TRUE(unreadable.Fired());
    }
    EXPECT_TRUE(files.ReadOnly());
    EXPECT_EQ(files.UnreadFile(), kBookFileName);
    const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(1, "after"), files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::NotReadAtLoad);
    EXPECT_EQ(DescribeError(saved.error()), "bBook.tmw: файл не удалось прочитать (" + SystemReason(EIO) +
                                                "), поэтому каталог не сохраняется");
    EXPECT_EQ(dir.Read(kBookFileName), kLoaded);
    EXPECT_EQ(dir.Read(kBookBackupFileName), kOutside);
    // Read whole at last, it saves again.
    LoadBase(loaded, files);
    EXPECT_FALSE(files.ReadOnly());
    EXPECT_TRUE(SaveBase(loaded, files).ok());
}

// A rename the system refuses (a book file made read-only on Windows) fails
// the save; only a folder where the new file cannot be made at all gets the
// book file rewritten in place.
TEST_F(TwoVersionsTest, ARefusedRenameFailsTheSaveAndRewritesNothingInPlace) {
    // The run's backup is taken by a first save, so that the book file then
    // has no second name that would rule out a rewrite in place anyway.
    const Catalogue first = MakeCatalogue(1, "first");
    ASSERT_TRUE(SaveBase(first, files).ok());
    const Catalogue window = MakeCatalogue(2, "window");
    {
        const InjectedFault refused(FaultyCall::Renameat2, 1, EACCES);
        const Expected<SaveOutcome> saved = SaveBase(window, files);
        ASSERT_TRUE(refused.Fired());
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().errnum, EACCES);
    }
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(first));
    for (const std::string& name : dir.Listing()) {
        EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    }
    ASSERT_TRUE(SaveBase(window, files).ok());
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(window));
}

// A tool's save that meets another program's version leaves the folder as
// it was: no copy of its books beside it, which nothing would name.
TEST_F(TwoVersionsTest, AToolsSaveThatMeetsAnotherVersionLeavesNoSideFile) {
    ReplaceBookFile(dir, kOutside);
    const std::set<std::string> before = dir.Listing();
    const Outcome<void> saved = SaveBooksWithNewEntries(MakeCatalogue(2, "imported"), files, {}, {});
    ASSERT_FALSE(saved.ok());
    ASSERT_EQ(saved.error().lines.size(), 1U);
    EXPECT_EQ(saved.error().lines[0],
              "не удалось сохранить книги: bBook.tmw: файл изменён другой программой, он не перезаписан");
    EXPECT_EQ(dir.Listing(), before);
    EXPECT_EQ(dir.Read(kBookFileName), kOutside);
}

// The backup of a file made read-only is a copy of its own, never a second
// name that shares (and may lose) the mark; a writable file's backup stays
// a second name.
TEST(BackupOfAReadOnlyFileTest, IsACopyThatKeepsTheMark) {
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0644)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ScratchDir dir;
        dir.Write(kBookFileName, kLoaded);
        fs::permissions(dir.path() / kBookFileName, mode);
        ASSERT_TRUE(KeepCopy(dir.path() / kBookFileName, dir.path() / kBookBackupFileName, true).ok());
        struct stat original {};
        struct stat backup {};
        ASSERT_EQ(stat((dir.path() / kBookFileName).c_str(), &original), 0);
        ASSERT_EQ(stat((dir.path() / kBookBackupFileName).c_str(), &backup), 0);
        EXPECT_EQ(dir.Read(kBookBackupFileName), kLoaded);
        EXPECT_EQ(backup.st_mode & 0777, static_cast<unsigned>(mode));
        EXPECT_EQ(original.st_ino == backup.st_ino, mode == fs::perms(0644));
        EXPECT_EQ(original.st_nlink, mode == fs::perms(0644) ? 2U : 1U);
    }
}

// A book file made read-only is refused before anything changes, whoever
// runs the save (root could write it all the same): a tool's save with new
// table entries leaves the tables, the backups and the book file as they
// were.
TEST_F(TwoVersionsTest, AReadOnlyBookFileIsRefusedBeforeAnythingChanges) {
    dir.Write(kBookBackupFileName, kOutside);
    fs::permissions(dir.path() / kBookFileName, fs::perms(0444));
    std::map<std::string, std::string> before;
    for (const std::string& name : dir.Listing()) before[name] = dir.Read(name);
    const Outcome<void> saved =
        SaveBooksWithNewEntries(MakeCatalogue(2, "imported"), files, {"New genre"}, {});
    ASSERT_FALSE(saved.ok());
    ASSERT_FALSE(SaveBase(MakeCatalogue(2, "window"), files).ok());
    std::map<std::string, std::string> after;
    for (const std::string& name : dir.Listing()) after[name] = dir.Read(name);
    EXPECT_EQ(after, before);
    fs::permissions(dir.path() / kBookFileName, fs::perms(0644));
}

// A catalogue on a file system mounted read-only opens read-only, as one in
// a folder without write permission does, instead of taking edits that no
// save can keep.
TEST(ReadOnlyMountTest, ACatalogueOnAReadOnlyMountOpensReadOnly) {
    ScratchDir dir;
    WriteTestTables(dir);
    dir.Write(kBookFileName, kLoaded);
    ScratchDir mountPoint;
    if (mount(dir.path().c_str(), mountPoint.path().c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot make a bind mount here (" << std::strerror(errno)
                     << "): needs root or a user namespace";
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint.path()};
    ASSERT_EQ(mount(nullptr, mountPoint.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
              0)
        << std::strerror(errno);
    CatalogueFiles files(mountPoint.path());
    ASSERT_TRUE(files.Lock().ok());
    Catalogue catalogue;
    LoadBase(catalogue, files);
    EXPECT_TRUE(files.ReadOnly());
    EXPECT_TRUE(files.ReadOnlyFolder());
    EXPECT_EQ(catalogue.bookCount, 1);
}

// On a real full disk (a small tmpfs filled up) neither a save nor a side
// copy loses anything: the save fails with the disk's reason and the book
// file keeps its bytes, the side copy says it could not be kept, and no
// temporary file is left behind.
TEST(FullDiskTest, ASaveAndASideCopyOnAFullDiskLoseNothing) {
    ScratchDir mountPoint;
    if (mount("tomewise-test", mountPoint.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                     << "): needs root or a user namespace";
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint.path()};
    const fs::path folder = mountPoint.path();
    std::ofstream(folder / kJanrFileName, std::ios::binary) << "0\r\n0$G\r\n";
    std::ofstream(folder / kPolkaFileName, std::ios::binary) << "0\r\n0$S\r\n";
    std::ofstream(folder / kBookFileName, std::ios::binary) << kLoaded;
    CatalogueFiles files(folder);
    Catalogue catalogue;
    LoadBase(catalogue, files);
    {
        // The rest of the disk taken by another file.
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    const Catalogue bigger = MakeCatalogue(2000, "a catalogue larger than the disk has room for");
    const Expected<SaveOutcome> saved = SaveBase(bigger, files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().errnum, ENOSPC) << DescribeError(saved.error());
    const Expected<std::string> kept =
        KeepUnderNewName(folder / "bBook.tmw.window-x", FormatBookFile(bigger), 0644);
    ASSERT_FALSE(kept.ok());
    EXPECT_EQ(kept.error().errnum, ENOSPC);
    std::ifstream in(folder / kBookFileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), kLoaded);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == kBookFileName || name == kJanrFileName || name == kPolkaFileName ||
                    name == "filler")
            << name;
    }
}

}  // namespace
}  // namespace tomewise::safety
