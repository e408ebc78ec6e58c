// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-import tells besides its summary: a folder where no lock
// works, and another program's version of the book file that came at the
// very moment of its save.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "import/catalogue_import.h"
#include "injected_faults.h"
#include "safety_support.h"
#include "store/catalogue_file_names.h"
#include "store/folder_lock.h"
#include "texts/error_text.h"

namespace tomewise::safety {
namespace {

namespace fs = std::filesystem;

// Imports a one-book CSV into a scratch folder and checks the warnings in the summary ImportCsv
// returns. The fixture lays out the book file, two tables and the CSV afresh for each test. Two
// tests put a fault or an action on a system call first and hold it in a local until the import is
// over, since its destructor takes it away again; the test between them injects nothing and
// expects an empty list.
const std::string kBook = "1\r\n1$Author$Book$1950$0$0\r\n";
const std::string kOutside = "1\r\n1$From$Elsewhere$1901$0$0\r\n";

class ImportNoticesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write(kBookFileName, kBook);
        dir.Write(kJanrFileName, "0\r\n0$Novel\r\n");
        dir.Write(kPolkaFileName, "0\r\n0$Shelf\r\n");
        // Shelf and Novel are names the two tables already hold. The book file has number 1 taken,
        // so the tests look for the imported book as number 2.
        dir.Write("new.csv", "Полка;Год;Название;Автор;Жанр\nShelf;1999;New book;New author;Novel\n");
        request.dir = dir.path();
        request.csv = dir.path() / "new.csv";
    }
    ScratchDir dir;
    ImportRequest request;
};

TEST_F(ImportNoticesTest, WhereNoLockWorksTheImportSaysSoOnceAndGoesOn) {
    // No flock, and no lock file can be made: a folder stands in its name.
    fs::create_directory(dir.path() / kLockFileName);
    const InjectedFault noFlock(FaultyCall::Flock, 1, ENOLCK);
    const Outcome<ImportSummary> imported = ImportCsv(request);
    // Shows that the import did try flock, so the warning below follows from the failure.
    ASSERT_TRUE(noFlock.Fired());
    ASSERT_TRUE(imported.ok());
    const std::vector<std::string>& warnings = imported.value().warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "Папку нельзя заблокировать: открытое в ней окно Tomewise не будет замечено"),
              1)
        << ::testing::PrintToString(warnings);
    EXPECT_NE(dir.Read(kBookFileName).find("2$New author$New book"), std::string::npos);
}

TEST_F(ImportNoticesTest, AWorkingLockAndAQuietSaveAddNoNotice) {
    const Outcome<ImportSummary> imported = ImportCsv(request);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported.value().warnings, std::vector<std::string>{});
}

TEST_F(ImportNoticesTest, AVersionPutInAtTheMomentOfTheSaveIsNamed) {
    // Written aside and renamed, so the other version takes the book file's name whole, just
    // before the import's own call.
    const InjectedAction outside(FaultyCall::Renameat2, 1, [this] {
        dir.Write("incoming", kOutside);
        fs::rename(dir.path() / "incoming", dir.path() / kBookFileName);
    });
    const Outcome<ImportSummary> imported = ImportCsv(request);
    ASSERT_TRUE(outside.Ran());
    ASSERT_TRUE(imported.ok());
    const std::vector<std::string>& warnings = imported.value().warnings;
    ASSERT_EQ(warnings.size(), 1U);
    const std::string prefix =
        "Файл bBook.tmw изменила другая программа в момент сохранения; её версия сохранена в файле ";
    ASSERT_EQ(warnings[0].rfind(prefix + "bBook.tmw.other-", 0), 0U) << warnings[0];
    // The prefix ends where the file name begins, so the rest of the warning must be that name and
    // nothing more.
    EXPECT_EQ(dir.Read(warnings[0].substr(prefix.size())), kOutside);
    EXPECT_NE(dir.Read(kBookFileName).find("2$New author$New book"), std::string::npos);
}

}  // namespace
}  // namespace tomewise::safety
