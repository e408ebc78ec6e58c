// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A book file loads the same wherever the reader's blocks end in it, and
// whichever of its line scans splits the lines.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core_test_text.h"
#include "store/book_file_format.h"
#include "store/code_paths.h"
#include "store/load_base.h"
#include "store/record_reader.h"
#include "temp_catalogue_dir.h"
#include "texts/load_problem_text.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::TempCatalogueDir;

const std::string kGenres = "1\r\n0$" + Cp(u"Роман") + "\r\n1$" + Cp(u"Поэзия") + "\r\n";
const std::string kShelves = "0\r\n0$" + Cp(u"Полка") + "\r\n";

// Lines with every kind of fault the reader itself sees, and none that
// depends on where the file starts; the last has no line end.
const std::string kRecords = "7$" + Cp(u"Автор") + "$" + Cp(u"Название") + "$1999$1$0\r\n" +
                             "8$$$$$\r\n"
                             "\r\n"
                             "9$x$y$-12$+1$ 0\r\n"
                             "10$a\rb$c$2000$0$0\n"
                             " \t \r\n"
                             "11$t$u$12ab$0$0$extra$more\r\n"
                             "12$" +
                             std::string(200, 'L') + "$n$99999999999$0$" + std::string(190, '0') + "5\r\n" +
                             "13$only$two\r\r\n"
                             "14$p$q$1$1$0\r";
constexpr int kRecordCount = 8;

// What a load gave: the books as a save would write them, the problems as
// the user reads them, and whether the file would be kept as damaged.
struct Loaded {
    std::string books;
    std::vector<std::string> problems;
    bool damaged = false;
};

// Loads `bookFile`, telling the problems of the book file as if the
// `extraLines` lines after its header were not there.
Loaded Load(const std::string& bookFile, int extraLines) {
    TempCatalogueDir dir;
    dir.Write(kBookFileName, bookFile);
    dir.Write(kJanrFileName, kGenres);
    dir.Write(kPolkaFileName, kShelves);
    CatalogueFiles files(dir.path());
    Catalogue catalogue;
    const LoadReport report = LoadBase(catalogue, files);
    Loaded loaded;
    loaded.books = FormatBookFile(catalogue);
    for (LoadProblem problem : report.problems) {
        if (problem.file == kBookFileName && problem.line > 1) {
            if (problem.line <= 1 + extraLines) {
                continue;
            }
            problem.line -= extraLines;
        }
        loaded.problems.push_back(DescribeProblem(problem));
    }
    loaded.damaged = !files.PendingOriginalCopy().empty();
    return loaded;
}

struct Reading {
    const char* name;
    bool portableScan;
    std::size_t blocksBefore;  // blocks the first line takes
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

class BlockBoundariesTest : public ::testing::TestWithParam<Reading> {
  protected:
    void TearDown() override { ForcePortableCode(false); }
};

TEST_P(BlockBoundariesTest, EveryBytePositionOfABlockEndReadsAlike) {
    const std::string header = std::to_string(kRecordCount) + "\r\n";
    const Loaded whole = Load(header + kRecords, 0);
    ASSERT_GE(whole.problems.size(), 8u);
    ASSERT_TRUE(whole.damaged);

    ForcePortableCode(GetParam().portableScan);
    // One book line in front of the records, long enough for a block to end
    // `offset` bytes into them.
    const std::size_t boundary = GetParam().blocksBefore * RecordReader::kBlockSize;
    const std::string paddedHeader = std::to_string(kRecordCount + 1) + "\r\n";
    const std::string lineStart = "1$", lineEnd = "$t$0$0$0\r\n";
    for (std::size_t offset = 0; offset <= kRecords.size(); ++offset) {
        const std::string padding(boundary - offset - paddedHeader.size() - lineStart.size() - lineEnd.size(),
                                  'p');
        const std::string paddingLine = lineStart + padding + lineEnd;
        const Loaded padded = Load(paddedHeader + paddingLine + kRecords, 1);
        ASSERT_EQ(padded.books, paddedHeader + lineStart + padding.substr(0, kFieldLimit) + lineEnd +
                                    whole.books.substr(header.size()))
            << "block end at " << offset;
        ASSERT_EQ(padded.problems, whole.problems) << "block end at " << offset;
        ASSERT_EQ(padded.damaged, whole.damaged) << "block end at " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Readings, BlockBoundariesTest,
                         ::testing::Values(Reading{"Widest", false, 1}, Reading{"Portable", true, 1},
                                           Reading{"AfterALineLongerThanABlock", false, 2}),
                         [](const ::testing::TestParamInfo<Reading>& info) { return info.param.name; });

}  // namespace
}  // namespace tomewise
