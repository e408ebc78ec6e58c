// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Folders and files the user may not write: a book file made read-only on
// purpose is not replaced; in a folder where no new file can be made but the
// book file itself may be written, the save rewrites it in place and says
// that no backup could be made. Each case runs as an ordinary user who owns
// the book file: run as root, the body drops to nobody and the file is given
// to nobody; run as a user, the body is that user and the file is already
// theirs.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "core_test_text.h"
#include "injected_faults.h"
#include "ops/record_changes.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "texts/apply_result_text.h"

namespace tomewise::safety {
namespace {

// Tries saves under chosen owners and modes, and checks both what the save reports and what it
// leaves on disk. SetUp writes the tables and a book file of three books and keeps that file's
// bytes in oldFile. Each test hands AsNobody the modes and a body, which makes its own
// CatalogueFiles, attempts the save after root has been given up and returns the result as text.
// The test looks for "skip" first, since that means the body never ran, and then compares the text
// and the bytes of the book file.
constexpr uid_t kNobody = 65534;

class UnwritableFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteTestTables(dir);
        dir.Write(kBookFileName, FormatBookFile(MakeCatalogue(3, "old")));
        oldFile = dir.Read(kBookFileName);
    }
    // The folder's and the book file's mode; the body runs as an ordinary
    // user who owns the book file.
    ChildOutcome AsOwnerOfTheBook(mode_t folderMode, mode_t bookMode,
                                  const std::function<std::string()>& body) {
        const std::string book = (dir.path() / kBookFileName).string();
        const bool asRoot = ::geteuid() == 0;
        if ((asRoot && ::chown(book.c_str(), kNobody, kNobody) != 0) ||
            ::chmod(book.c_str(), bookMode) != 0 || ::chmod(dir.path().c_str(), folderMode) != 0) {
            ADD_FAILURE() << "cannot set up the folder: " << std::strerror(errno);
        }
        return RunInChild([&]() -> std::string {
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return "skip";
            return body();
        });
    }
    ScratchDir dir;
    std::string oldFile;
};

TEST_F(UnwritableFolderTest, ABookFileMadeReadOnlyIsNotReplaced) {
    const ChildOutcome outcome = AsOwnerOfTheBook(0777, 0444, [&] {
        CatalogueFiles files(dir.path());
        const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(5, "new"), files);
        return saved ? std::string("saved") : tomewise::testing::SystemText(saved.error());
    });
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.output, "bBook.tmw: Permission denied");
    EXPECT_EQ(dir.Read(kBookFileName), oldFile);
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kJanrFileName, kPolkaFileName}));
}

TEST_F(UnwritableFolderTest, WithoutNewFilesTheBookFileIsRewrittenInPlaceAndTheStatusSaysSo) {
    const ChildOutcome outcome = AsOwnerOfTheBook(0555, 0644, [&] {
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        LoadBase(catalogue, files);
        catalogue.mode = kModeAdd;
        PanelValues panel;
        panel.author = "New";
        panel.title = "Book";
        panel.yearPosition = 99;  // 1999
        panel.genrePosition = 1;
        panel.shelfPosition = 1;
        const ApplyResult added = ApplyChange(catalogue, panel, files);
        return DescribeApplyResult(added) + "\n" + std::to_string(catalogue.bookCount);
    });
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.output, std::string(kMsgAddedWithoutBackup) + "\n4");
    Catalogue expected = MakeCatalogue(3, "old");
    expected.bookCount = 4;
    expected.books.resize(6);
    expected.books[4] = {4, "New", "Book", 1999, {1, ""}, {1, ""}};
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(expected));
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kJanrFileName, kPolkaFileName}));
}

TEST_F(UnwritableFolderTest, ARewriteInPlaceThatCannotWriteSaysWhyAndLeavesTheFile) {
    const ChildOutcome outcome = AsOwnerOfTheBook(0555, 0644, [&] {
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        LoadBase(catalogue, files);
        const InjectedFault full(FaultyCall::Pwrite, 1, ENOSPC);
        const Expected<SaveOutcome> saved = SaveBase(MakeCatalogue(5, "new"), files);
        if (!full.Fired()) return std::string("the write in place never came");
        return saved ? std::string("saved") : tomewise::testing::SystemText(saved.error());
    });
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.output, "bBook.tmw: " + std::string(std::strerror(ENOSPC)));
    EXPECT_EQ(dir.Read(kBookFileName), oldFile);
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kJanrFileName, kPolkaFileName}));
}

TEST_F(UnwritableFolderTest, ADamagedBookFileIsNotRewrittenWhereItsOriginalCannotBeKept) {
    const std::string damaged = "2\r1$A$T$1$0$0\r2$B$U$2$0$0\r";
    dir.Write(kBookFileName, damaged);
    const ChildOutcome outcome = AsOwnerOfTheBook(0555, 0644, [&] {
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        LoadBase(catalogue, files);
        const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
        return saved ? std::string("saved") : tomewise::testing::SystemText(saved.error());
    });
    if (outcome.output == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_TRUE(outcome.output.starts_with("bBook.tmw.damaged-")) << outcome.output;
    EXPECT_TRUE(outcome.output.ends_with(": Permission denied")) << outcome.output;
    EXPECT_EQ(dir.Read(kBookFileName), damaged);
}

}  // namespace
}  // namespace tomewise::safety
