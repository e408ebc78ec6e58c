// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/save_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core_test_text.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "temp_catalogue_dir.h"
#include "texts/load_problem_text.h"

#ifndef TOMEWISE_SAMPLE_DIR
#error "TOMEWISE_SAMPLE_DIR must name the sample catalogue"
#endif

namespace tomewise {
namespace {

using testing::SystemText;
using testing::TempCatalogueDir;

// Checks SaveBase on real files: the exact bytes it writes, the backup it keeps and what it leaves
// behind when it fails. Each test builds its catalogue in a fresh TempCatalogueDir, fills a
// Catalogue by hand or through LoadBase, and saves it through a CatalogueFiles bound to that
// directory. The CatalogueFiles object stands for one run of the program, because it remembers
// whether the backup was taken. Results are read back as raw bytes and as a directory listing, so
// a leftover temporary name shows up too.
const std::string kOldFile = "1\r\n1$Old$Book$1900$0$0\r\n";

// Books are counted from slot 1, so one book needs three slots: an unused slot 0, the book, and a
// spare after it. Saved, it gives "1\r\n1$<author>$Title$2000$0$0\r\n", where the first 1 is the
// book count and the second the ID.
Catalogue OneBook(const std::string& author) {
    Catalogue catalogue;
    catalogue.bookCount = 1;
    catalogue.books.resize(3);
    catalogue.books[1] = {1, author, "Title", 2000, {0, ""}, {0, ""}};
    return catalogue;
}

TEST(SaveBaseTest, SampleCatalogueRoundTripsToTheSameBytes) {
    TempCatalogueDir dir;
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName}) {
        std::filesystem::copy_file(std::filesystem::path(TOMEWISE_SAMPLE_DIR) / name, dir.path() / name);
    }
    const std::string original = dir.Read(kBookFileName);

    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    LoadReport report = LoadBase(catalogue, files);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty problem list.
    ASSERT_TRUE(report.ok()) << DescribeProblem(report.problems.front());
    EXPECT_GE(catalogue.bookCount, 30);
    EXPECT_GE(catalogue.janrMax, 5);
    EXPECT_GE(catalogue.polkaMax, 3);
    for (std::int32_t i = 1; i <= catalogue.bookCount; ++i) {
        EXPECT_EQ(catalogue.books[i].ID, i);
        EXPECT_FALSE(catalogue.books[i].JANR.NAME.empty());
        EXPECT_FALSE(catalogue.books[i].POLKA.NAME.empty());
    }

    // Comparing the formatted text before saving tells a formatting error from one made while
    // writing the file.
    EXPECT_EQ(FormatBookFile(catalogue), original);
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_TRUE(saved.ok()) << SystemText(saved.error());
    EXPECT_EQ(dir.Read(kBookFileName), original);
    EXPECT_EQ(dir.Read(kBookBackupFileName), original);
}

TEST(SaveBaseTest, BackupKeepsTheFileAsItWasBeforeTheFirstSaveOfARun) {
    TempCatalogueDir dir;
    dir.Write(kBookFileName, kOldFile);

    Catalogue run = OneBook("First");
    CatalogueFiles runFiles(dir.path());
    ASSERT_TRUE(SaveBase(run, runFiles).ok());
    EXPECT_TRUE(runFiles.BackupTaken());
    EXPECT_EQ(dir.Read(kBookBackupFileName), kOldFile);
    const std::string firstSave = dir.Read(kBookFileName);
    EXPECT_EQ(firstSave, "1\r\n1$First$Title$2000$0$0\r\n");

    run.books[1].AVTOR = "Second";
    ASSERT_TRUE(SaveBase(run, runFiles).ok());
    EXPECT_EQ(dir.Read(kBookBackupFileName), kOldFile);  // once per run
    EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$Second$Title$2000$0$0\r\n");

    // A new CatalogueFiles starts with no backup taken, so this save replaces the backup. It must
    // then hold "Second", the last state of the earlier run, and neither "First" nor kOldFile.
    Catalogue nextRun = OneBook("Third");
    CatalogueFiles nextRunFiles(dir.path());
    ASSERT_TRUE(SaveBase(nextRun, nextRunFiles).ok());
    EXPECT_EQ(dir.Read(kBookBackupFileName), "1\r\n1$Second$Title$2000$0$0\r\n");
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName}));
}

TEST(SaveBaseTest, FirstSaveCreatesTheFileWithoutBackup) {
    TempCatalogueDir dir;
    Catalogue catalogue = OneBook("A");
    CatalogueFiles files(dir.path());
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_TRUE(saved.ok()) << SystemText(saved.error());
    EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$A$Title$2000$0$0\r\n");
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName}));
#ifndef _WIN32  // Windows keeps only the read-only attribute
    // The expected mode is 0644. Masking with perms::all leaves the set-ID and sticky bits out of
    // the comparison.
    EXPECT_EQ(std::filesystem::status(dir.path() / kBookFileName).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
#endif
}

TEST(SaveBaseTest, DirectoryInPlaceOfTheFileFailsWithAReason) {
    // With the backup noted as taken, the failure has to come from replacing the file instead of
    // from keeping the backup. Both routes must give the same message.
    for (bool backupTaken : {false, true}) {
        TempCatalogueDir dir;
        std::filesystem::create_directory(dir.path() / kBookFileName);
        Catalogue catalogue = OneBook("A");
        CatalogueFiles files(dir.path());
        if (backupTaken) files.NoteBackupTaken();
        Expected<SaveOutcome> saved = SaveBase(catalogue, files);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(SystemText(saved.error()), "bBook.tmw: Is a directory") << backupTaken;
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / kBookFileName));
        EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName}));  // no temporary file left
    }
}

TEST(SaveBaseTest, MissingDirectoryFailsWithAReason) {
    TempCatalogueDir dir;
    Catalogue catalogue = OneBook("A");
    CatalogueFiles files(dir.path() / "no-such-dir");
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(SystemText(saved.error()), "bBook.tmw: No such file or directory");
}

TEST(SaveBaseTest, FailedBackupLeavesTheFileUntouched) {
    TempCatalogueDir dir;
    dir.Write(kBookFileName, kOldFile);
    // A directory under the backup's name makes the backup step fail. The save must stop there,
    // before the only good copy is replaced, and BackupTaken() must stay false.
    std::filesystem::create_directory(dir.path() / kBookBackupFileName);
    Catalogue catalogue = OneBook("A");
    CatalogueFiles files(dir.path());
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(SystemText(saved.error()), "bBook.tmw.bak: Is a directory");
    EXPECT_FALSE(files.BackupTaken());
    EXPECT_EQ(dir.Read(kBookFileName), kOldFile);
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName}));
}

TEST(SaveBaseTest, SavedOutOfRangePositionsReadBackUnchanged) {
    TempCatalogueDir dir;
    // Each list below has a single entry, at position 0, so 17 and -3 refer to nothing. They must
    // be saved as they were read, not clamped or reset to 0.
    dir.Write(kBookFileName, "1\r\n4$A$T$1999$17$-3\r\n");
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    LoadBase(catalogue, files);
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    EXPECT_EQ(dir.Read(kBookFileName), "1\r\n4$A$T$1999$17$-3\r\n");
}

}  // namespace
}  // namespace tomewise

namespace tomewise {
namespace {

// A save killed between keeping its backup and replacing the file leaves the
// backup as a second name of the file itself.
TEST(SaveBaseTest, ABackupThatIsAlreadyTheFileLeavesNoTemporaryName) {
    testing::TempCatalogueDir dir;
    dir.Write(kBookFileName, kOldFile);
    // Both names now share one file, so writing it in place would change the backup as well. POSIX
    // rename between two names of the same file succeeds without doing anything, which could leave
    // a temporary link behind; the listing check catches that.
    std::filesystem::create_hard_link(dir.path() / kBookFileName, dir.path() / kBookBackupFileName);
    Catalogue catalogue = OneBook("New");
    CatalogueFiles files(dir.path());
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName}));
    EXPECT_EQ(dir.Read(kBookBackupFileName), kOldFile);
    EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$New$Title$2000$0$0\r\n");
}

// A file of several megabytes is written in pieces; wherever a piece ends,
// the saved bytes are the loaded ones.
TEST(SaveBaseTest, LargeCatalogueSavesToTheSameBytes) {
    TempCatalogueDir dir;
    dir.Write(kJanrFileName, "0\r\n0$G\r\n");
    dir.Write(kPolkaFileName, "0\r\n0$P\r\n");
    constexpr int kCount = 30000;
    std::string original = std::to_string(kCount) + "\r\n";
    for (int i = 1; i <= kCount; ++i) {
        // Line lengths vary so that piece boundaries fall at many different places in a line. At i
        // = 180 both texts are empty, since 180 % 180 and 2340 % 180 are 0.
        original += std::to_string(i * 7 % 100003) + "$" +
                    std::string(static_cast<std::size_t>(i % 180), 'a') + "$" +
                    std::string(static_cast<std::size_t>(i * 13 % 180), '\xC0') + "$" + std::to_string(-i) +
                    "$0$0\r\n";
    }
    ASSERT_GT(original.size(), std::size_t{4} << 20);
    dir.Write(kBookFileName, original);
    Catalogue catalogue;
    CatalogueFiles files(dir.path());
    ASSERT_TRUE(LoadBase(catalogue, files).ok());
    ASSERT_TRUE(SaveBase(catalogue, files).ok());
    // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of text, as EXPECT_EQ
    // would.
    EXPECT_TRUE(dir.Read(kBookFileName) == original);
    EXPECT_TRUE(FormatBookFile(catalogue) == original);
}

}  // namespace
}  // namespace tomewise
