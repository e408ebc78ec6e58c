// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A save killed half-way leaves its temporary file behind. The next save
// removes such leftovers, but never the temporary file of a save that is
// still running, nor any other file.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>
#include <string>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

TEST(AbandonedTemporariesTest, NextSaveRemovesOnlyThoseOfDeadSaves) {
    ScratchDir dir;
    dir.Write(kBookFileName, "0\r\n");
    dir.Write("bBook.tmw.saving-Ab3dE9", "1\r\n1$half");            // of a killed save
    dir.Write("bBook.tmw.bak.saving-Zz0009", "0\r");                // of a killed backup
    dir.Write("bBook.tmw.saving-Live01", "1\r\n");                  // of a save still running
    dir.Write("bBook.tmw.backup", "the user's own copy, kept");     // not a temporary file
    dir.Write("bBook.tmw.saving-Ab3dE9x", "kept");                  // nor this
    dir.Write("bJanr.tmw.saving-Qw12er", "of another file, kept");  // nor a table's

    // A save that is still running holds a lock on its temporary file.
    int running = ::open((dir.path() / "bBook.tmw.saving-Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    Catalogue catalogue = MakeCatalogue(3, "new");
    CatalogueFiles files(dir.path());
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ::close(running);
    ASSERT_TRUE(saved.ok()) << tomewise::testing::SystemText(saved.error());
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName,
                                                    "bBook.tmw.saving-Live01", "bBook.tmw.backup",
                                                    "bBook.tmw.saving-Ab3dE9x", "bJanr.tmw.saving-Qw12er"}));
    EXPECT_EQ(dir.Read(kBookFileName), FormatBookFile(catalogue));
    EXPECT_EQ(dir.Read(kBookBackupFileName), "0\r\n");
}

}  // namespace
}  // namespace tomewise::safety
