// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-tables on tables and names that would quietly spoil a catalogue,
// and init on folders that an init cut short left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::ProgramRun;
using testing::TempCatalogueDir;

const std::string kJanr = Cp(u"1\r\n0$Роман\r\n1$Поэзия\r\n");

class TableChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("bBook.tmw", "0\r\n");
        dir.Write("bJanr.tmw", kJanr);
        dir.Write("bPolka.tmw", "0\r\n0$Top\r\n");
        dir.Write("bJanr.tmw.bak", "an earlier backup");
    }
    ProgramRun Tables(const std::vector<std::string>& args) {
        return testing::RunProgram(TOMEWISE_TABLES_PATH, args, dir.path());
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : dir.Listing()) files[name] = dir.Read(name);
        return files;
    }
    TempCatalogueDir dir;
};

TEST_F(TableChangesTest, NamesThatLookBlankOrRepeatAnEntryAreRefused) {
    const struct {
        const char* name;
        const char* said;
    } kRefused[] = {
        {" ", "нет видимых знаков"},
        {"\t", "нет видимых знаков"},
        {"\xC2\xA0", "нет видимых знаков"},  // no-break space
        {"\xC2\xAD", "нет видимых знаков"},  // soft hyphen
        {"\xC2\x98", "нет видимых знаков"},  // the byte Windows-1251 has no letter for
        {" \xC2\xA0\xC2\xAD ", "нет видимых знаков"},
        {" Роман ", "уже есть в bJanr.tmw на позиции 0"},
        {"\xC2\xA0ПОЭЗИЯ", "уже есть в bJanr.tmw на позиции 1"},
    };
    const auto before = Files();
    for (const auto& c : kRefused) {
        const ProgramRun run = Tables({"add", "genre", c.name});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": " << run.err;
    }
    EXPECT_EQ(Files(), before);
}

TEST_F(TableChangesTest, ANameIsStoredWithoutTheSpacesAroundIt) {
    const ProgramRun run = Tables({"add", "genre", "  Сказки\xC2\xA0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "bJanr.tmw: «Сказки» добавлено на позицию 2.\n");
    EXPECT_EQ(dir.Read("bJanr.tmw"), Cp(u"2\r\n0$Роман\r\n1$Поэзия\r\n2$Сказки\r\n"));
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), kJanr);
}

TEST_F(TableChangesTest, TablesThatCannotTakeANewNameAreLeftAlone) {
    // A table saved as UTF-8 by an editor: a Windows-1251 name would make a
    // file of two encodings.
    dir.Write("bJanr.tmw", "1\r\n0$Роман\r\n1$Поэзия\r\n");
    ProgramRun run = Tables({"add", "genre", "Сказки"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("не в кодировке Windows-1251"), std::string::npos) << run.err;
    EXPECT_EQ(dir.Read("bJanr.tmw"), "1\r\n0$Роман\r\n1$Поэзия\r\n");

    // A table made read-only on purpose, also for a user who could write it.
    // (On Windows: the read-only attribute.)
    std::filesystem::permissions(dir.path() / "bPolka.tmw", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
    run = Tables({"rename", "shelf", "0", "Верх"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("таблица не изменена"), std::string::npos) << run.err;
    EXPECT_EQ(dir.Read("bPolka.tmw"), "0\r\n0$Top\r\n");
    EXPECT_FALSE(dir.Exists("bPolka.tmw.bak"));
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), "an earlier backup");
}

TEST_F(TableChangesTest, APositionOutsideTheTableIsReportedAsGiven) {
    for (const char* position : {"2", "99999999999999999999", "-1"}) {
        const ProgramRun run = Tables({"rename", "genre", "--", position, "Стихи"});
        EXPECT_EQ(run.status, 1) << position;
        EXPECT_NE(run.err.find(std::string("позиции ") + position + " нет в bJanr.tmw"), std::string::npos)
            << run.err;
    }
}

// prlimit and SIGXFSZ are POSIX (Linux) only.
#ifndef _WIN32
TEST_F(TableChangesTest, AFailedWriteLeavesTheBackupAlone) {
    // The file size limit lets the old table's bytes through but not the
    // longer new table: the write fails after the backup is made ready.
    std::string big = "99\r\n";
    for (int i = 0; i < 100; ++i) big += std::to_string(i) + Cp(u"$Жанр ") + std::to_string(i) + "\r\n";
    dir.Write("bJanr.tmw", big);
    const std::string name(170, 'x');
    const std::string limit = "--fsize=" + std::to_string(big.size() + 50);
    const ProgramRun run = testing::RunProgram("/bin/sh",
                                               {"-c", "trap '' XFSZ; exec prlimit \"$@\"", "sh", limit, "--",
                                                TOMEWISE_TABLES_PATH, "add", "genre", name},
                                               dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(dir.Read("bJanr.tmw"), big);
    EXPECT_EQ(dir.Read("bJanr.tmw.bak"), "an earlier backup");
    EXPECT_EQ(dir.Listing().size(), 4U);
}

#endif

TEST(InitTest, AnInitCutShortIsCompletedAndTheFolderNamedInFull) {
    TempCatalogueDir first;
    ASSERT_EQ(testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, first.path()).status, 0);
    const std::string genres = first.Read("bJanr.tmw");
    const std::string shelves = first.Read("bPolka.tmw");
    // Whatever subset of its files a crashed init left, a second one finishes.
    for (const std::vector<const char*>& left : std::vector<std::vector<const char*>>{
             {}, {"bJanr.tmw"}, {"bJanr.tmw", "bPolka.tmw"}, {"bPolka.tmw"}}) {
        TempCatalogueDir folder;
        if (!left.empty() && std::string(left[0]) == "bJanr.tmw") folder.Write("bJanr.tmw", genres);
        for (const char* name : left) {
            if (std::string(name) == "bPolka.tmw") folder.Write("bPolka.tmw", shelves);
        }
        const ProgramRun run = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string full = std::filesystem::canonical(folder.path()).string();
        EXPECT_EQ(run.out.rfind("Создан новый каталог в папке " + full + ": книг 0", 0), 0U) << run.out;
        EXPECT_EQ(folder.Read("bBook.tmw"), "0\r\n");
        EXPECT_EQ(folder.Read("bJanr.tmw"), genres);
        EXPECT_EQ(folder.Read("bPolka.tmw"), shelves);
    }
    // A table that differs by a byte is someone's catalogue, not init's.
    TempCatalogueDir changed;
    changed.Write("bJanr.tmw", genres + " ");
    const ProgramRun damaged = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, changed.path());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(changed.Listing(), (std::set<std::string>{"bJanr.tmw"}));
    // A refusal names the folder in full too, the current one included.
    const std::string full = std::filesystem::canonical(changed.path()).string();
    EXPECT_NE(damaged.err.find("в папке " + full + " есть только bJanr.tmw"), std::string::npos)
        << damaged.err;
    const ProgramRun again = testing::RunProgram(TOMEWISE_TABLES_PATH, {"init"}, first.path());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(
        again.err.find("в папке " + std::filesystem::canonical(first.path()).string() + " уже есть каталог"),
        std::string::npos)
        << again.err;
}

}  // namespace
}  // namespace tomewise
