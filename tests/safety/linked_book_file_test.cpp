// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A book file that is a symbolic link (say, to a synced folder) stays one: the
// save replaces the file the link points to, atomically beside it, and the
// link itself is left as it is.

#include <filesystem>
#include <set>
#include <string>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/book_file_format.h"
#include "store/save_base.h"

namespace tomewise::safety {
namespace {

TEST(LinkedBookFileTest, SaveWritesThroughTheLink) {
    ScratchDir dir;
    const std::string oldFile = "1\r\n1$Old$Book$1900$0$0\r\n";
    std::filesystem::create_directory(dir.path() / "synced");
    dir.Write("synced/books.tmw", oldFile);
    std::filesystem::create_symlink("synced/books.tmw", dir.path() / kBookFileName);

    Catalogue catalogue = MakeCatalogue(3, "new");
    CatalogueFiles files(dir.path());
    Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    ASSERT_TRUE(saved.ok()) << tomewise::testing::SystemText(saved.error());

    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / kBookFileName));
    EXPECT_EQ(std::filesystem::read_symlink(dir.path() / kBookFileName), "synced/books.tmw");
    EXPECT_EQ(dir.Read("synced/books.tmw"), FormatBookFile(catalogue));
    EXPECT_EQ(dir.Read(kBookBackupFileName), oldFile);
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName, "synced"}));
    std::set<std::string> synced;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "synced")) {
        synced.insert(entry.path().filename().string());
    }
    EXPECT_EQ(synced, std::set<std::string>{"books.tmw"});  // no temporary file left beside it
}

}  // namespace
}  // namespace tomewise::safety
