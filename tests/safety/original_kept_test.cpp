// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A book file that loads damaged (old Mac line ends, UTF-16, no line end at
// all) is never replaced before its bytes are kept under a name that no
// later save replaces, and an earlier backup is never replaced by it.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core_test_text.h"
#include "safety_support.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "texts/load_problem_text.h"

namespace tomewise::safety {
namespace {

using Kind = LoadProblem::Kind;
using tomewise::testing::SystemText;

const std::string kJanrs = "0\r\n0$G\r\n";
const std::string kPolkas = "0\r\n0$P\r\n";
const std::string kGoodOld = "1\r\n1$Old$Good$1900$0$0\r\n";

// UTF-16 of ASCII text, little-endian with its byte-order mark or big-endian without.
std::string Utf16(std::string_view text, bool littleEndianWithMark) {
    std::string bytes = littleEndianWithMark ? "\xFF\xFE" : "";
    for (char c : text) {
        bytes += littleEndianWithMark ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
}

struct DamagedBookFile {
    const char* name;
    std::string bytes;
    std::optional<Kind> cause;  // the cause the report names, if it names one
};

void PrintTo(const DamagedBookFile& c, std::ostream* os) { *os << c.name; }

const std::string kTwoBooks = "2\r\n1$A$T$1950$0$0\r\n2$B$U$1951$0$0\r\n";

class OriginalKeptTest : public ::testing::TestWithParam<DamagedBookFile> {
  protected:
    void SetUp() override {
        dir.Write(kJanrFileName, kJanrs);
        dir.Write(kPolkaFileName, kPolkas);
    }
    // One run of the program: a load, then a save of what was loaded.
    std::string Run(LoadReport* report = nullptr) {
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        const LoadReport loaded = LoadBase(catalogue, files);
        if (report) *report = loaded;
        const std::string copy = files.PendingOriginalCopy();
        const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
        EXPECT_TRUE(saved.ok()) << SystemText(saved.error());
        return copy;
    }
    ScratchDir dir;
};

TEST_P(OriginalKeptTest, FirstSaveKeepsTheBytesUnderANameNoLaterRunReplaces) {
    const DamagedBookFile& c = GetParam();
    dir.Write(kBookFileName, c.bytes);
    ::chmod((dir.path() / kBookFileName).c_str(), 0640);

    LoadReport report;
    const std::string copy = Run(&report);
    if (c.cause) {
        ASSERT_FALSE(report.problems.empty());
        EXPECT_EQ(report.problems.front().kind, *c.cause) << DescribeProblem(report.problems.front());
        EXPECT_EQ(report.problems.front().line, 0);
    }
    ASSERT_TRUE(copy.starts_with("bBook.tmw.damaged-")) << copy;
    EXPECT_EQ(dir.Read(copy), c.bytes);
    EXPECT_EQ(std::filesystem::status(dir.path() / copy).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(dir.Read(kBookBackupFileName), c.bytes);  // there was no backup before
    const std::string firstSave = dir.Read(kBookFileName);

    // The next runs load what was saved, cleanly, and keep no new copy.
    EXPECT_EQ(Run(&report), "");
    EXPECT_TRUE(report.ok()) << DescribeProblem(report.problems.front());
    EXPECT_EQ(dir.Read(kBookBackupFileName), firstSave);
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(dir.Read(copy), c.bytes);
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{kBookFileName, kBookBackupFileName, kJanrFileName,
                                                    kPolkaFileName, copy}));
}

TEST_P(OriginalKeptTest, AnEarlierBackupIsNotReplacedByTheDamagedFile) {
    const DamagedBookFile& c = GetParam();
    dir.Write(kBookBackupFileName, kGoodOld);
    dir.Write(kBookFileName, c.bytes);
    const std::string copy = Run();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(dir.Read(kBookBackupFileName), kGoodOld);
    EXPECT_EQ(dir.Read(copy), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OriginalKeptTest,
    ::testing::Values(
        DamagedBookFile{"OldMacLineEnds", "2\r1$A$T$1950$0$0\r2$B$U$1951$0$0\r",
                        Kind::CarriageReturnLineEnds},
        DamagedBookFile{"Utf16WithByteOrderMark", Utf16(kTwoBooks, true), Kind::LooksLikeUtf16},
        DamagedBookFile{"Utf16WithoutByteOrderMark", Utf16(kTwoBooks, false), Kind::LooksLikeUtf16},
        DamagedBookFile{"NoLineEndAtAll", "1$A$T$1950$0$0", std::nullopt},
        DamagedBookFile{"ByteOrderMarkAlone", "\xEF\xBB\xBF", Kind::Utf8ByteOrderMark},
        DamagedBookFile{"CutField", "1\r\n1$" + std::string(300, 'a') + "$T$1950$0$0\r\n", std::nullopt}),
    [](const ::testing::TestParamInfo<DamagedBookFile>& info) { return std::string(info.param.name); });

class HarmlessProblemTest : public OriginalKeptTest {};

TEST_F(HarmlessProblemTest, AFileThatIsWrittenBackAsItWasLeavesNoCopyAtAnyRun) {
    // A genre outside the table is kept as it is.
    const std::string book = "1\r\n1$A$T$1950$7$0\r\n";
    dir.Write(kBookFileName, book);
    for (int run = 0; run < 3; ++run) {
        LoadReport report;
        EXPECT_EQ(Run(&report), "") << run;
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_EQ(report.problems[0].kind, Kind::GenreOutOfRange);
    }
    EXPECT_EQ(dir.Read(kBookFileName), book);
    EXPECT_EQ(dir.Listing(),
              (std::set<std::string>{kBookFileName, kBookBackupFileName, kJanrFileName, kPolkaFileName}));
}

TEST_F(HarmlessProblemTest, Utf8TextIsReportedAndReadAsItIs) {
    const std::string author =
        "\xD0\xA2\xD0\xBE\xD0\xBB\xD1\x81\xD1\x82\xD0\xBE\xD0\xB9";  // "Толстой" in UTF-8
    dir.Write(kBookFileName, "1\r\n1$" + author + "$T$1950$0$0\r\n");
    CatalogueFiles files(dir.path());
    Catalogue catalogue;
    const LoadReport report = LoadBase(catalogue, files);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].kind, Kind::LooksLikeUtf8);
    EXPECT_EQ(DescribeProblem(report.problems[0]),
              "bBook.tmw: файл похож на UTF-8, а ожидается Windows-1251; прочитан как есть");
    EXPECT_EQ(catalogue.books[1].AVTOR, author);
    EXPECT_EQ(files.PendingOriginalCopy(), "");
}

}  // namespace
}  // namespace tomewise::safety
