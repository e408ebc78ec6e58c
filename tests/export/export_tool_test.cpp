// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs the tomewise-export program on small catalogues in temporary
// directories and checks what it writes, what it says and how it exits.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

using RunResult = tomewise::testing::ProgramRun;

// Starts the export program in `workDir` with `args`.
RunResult RunExport(const fs::path& workDir, const std::vector<std::string>& args) {
    return tomewise::testing::RunProgram(TOMEWISE_EXPORT_PATH, args, workDir);
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
    }
    return files;
}

// Texts in the data files are Windows-1251 bytes, written out here by hand:
// "Толстой", "Роман", "Ёлка" and "№".
const std::string kTolstoy = "\xD2\xEE\xEB\xF1\xF2\xEE\xE9";
const std::string kRoman = "\xD0\xEE\xEC\xE0\xED";
const std::string kYolka = "\xA8\xEB\xEA\xE0";
const std::string kNumero = "\xB9";

const std::string kHeader = "\"ID\",\"Автор(ы)\",\"Название\",\"Год издания\",\"Жанр/Область\",\"Полка\"\r\n";

class ExportToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("tomewise-export-test-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Three books whose texts need quoting in every way CSV knows (a comma,
    // quotes, a CR inside a text), genre and shelf names with a comma and
    // with quotes, and a table with LF line ends.
    void WriteCatalogue() {
        WriteFile(dir_ / "bBook.tmw",
                  "3\r\n"
                  "1$" +
                      kTolstoy + ", L.$" + kYolka + " " + kNumero +
                      " 5$1869$1$0\r\n"
                      "2$Author \"Q\"$Plain$2001$0$1\r\n"
                      "3$Two\rlines$a \"b\", c$-5$0$0\r\n");
        WriteFile(dir_ / "bJanr.tmw", "1\r\n0$" + kRoman + "\r\n1$Prose, verse\r\n");
        WriteFile(dir_ / "bPolka.tmw", "1\n0$Top\n1$\"Low\"\n");
    }

    fs::path dir_;
};

const std::string kExpectedCsv = kHeader +
                                 "1,\"Толстой, L.\",\"Ёлка № 5\",1869,\"Prose, verse\",\"Top\"\r\n"
                                 "2,\"Author \"\"Q\"\"\",\"Plain\",2001,\"Роман\",\"\"\"Low\"\"\"\r\n"
                                 "3,\"Two\rlines\",\"a \"\"b\"\", c\",-5,\"Роман\",\"Top\"\r\n";

TEST_F(ExportToolTest, WritesHeaderQuotedFieldsAndUtf8ForEveryBook) {
    WriteCatalogue();

    const RunResult here = RunExport(dir_, {});
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(here.err, "");
    EXPECT_EQ(here.out, kExpectedCsv);

    // --dir reads the same catalogue from elsewhere; --output puts the same
    // bytes into a file and nothing on standard output.
    const fs::path csv = dir_ / "books.csv";
    const RunResult elsewhere =
        RunExport(fs::temp_directory_path(), {"--dir", dir_.string(), "--output=" + csv.string()});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, "");
    EXPECT_EQ(ReadFile(csv), kExpectedCsv);
}

// Every byte of the upper half of Windows-1251, the unassigned 0x98 included
// (kept as U+0098), comes out as its character in UTF-8.
// A catalogue of several megabytes goes out in pieces: to a file and to the
// standard output alike, every record whole and in order.
TEST_F(ExportToolTest, ALargeCatalogueComesOutWholeInItsPieces) {
    constexpr int kBooks = 60000;
    std::string books = std::to_string(kBooks) + "\r\n";
    std::string expected = kHeader;
    for (int i = 1; i <= kBooks; ++i) {
        const std::string n = std::to_string(i);
        books +=
            n + "$" + kTolstoy + " " + n + "$Title, " + n + "$" + std::to_string(1900 + i % 100) + "$0$0\r\n";
        expected += n + ",\"Толстой " + n + "\",\"Title, " + n + "\"," + std::to_string(1900 + i % 100) +
                    ",\"Роман\",\"Top\"\r\n";
    }
    WriteFile(dir_ / "bBook.tmw", books);
    WriteFile(dir_ / "bJanr.tmw", "0\r\n0$" + kRoman + "\r\n");
    WriteFile(dir_ / "bPolka.tmw", "0\r\n0$Top\r\n");
    ASSERT_GT(expected.size(), std::size_t{3} << 20);
    const RunResult toOutput = RunExport(dir_, {});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_TRUE(toOutput.out == expected) << "standard output differs, " << toOutput.out.size() << " bytes";
    const RunResult toFile = RunExport(dir_, {"-o", "out.csv"});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(ReadFile(dir_ / "out.csv") == expected) << "the file differs";
}

TEST_F(ExportToolTest, EveryUpperByteBecomesItsCharacter) {
    std::string every;
    for (int byte = 0x80; byte <= 0xFF; ++byte) every += static_cast<char>(byte);
    WriteFile(dir_ / "bBook.tmw", "1\r\n1$" + every + "$t$2000$0$0\r\n");
    WriteFile(dir_ / "bJanr.tmw", "0\r\n0$g\r\n");
    WriteFile(dir_ / "bPolka.tmw", "0\r\n0$p\r\n");
    const RunResult result = RunExport(dir_, {});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string expected =
        "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕїАБВГДЕЖЗИЙКЛМНОПРСТУФ"
        "ХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
    EXPECT_EQ(result.out, kHeader + "1,\"" + expected + "\",\"t\",2000,\"g\",\"p\"\r\n");
}

TEST_F(ExportToolTest, MissingShelfFileFailsButExportsTheBooks) {
    WriteCatalogue();
    fs::remove(dir_ / "bPolka.tmw");

    const RunResult run = RunExport(dir_, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bPolka.tmw: файл не найден"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.substr(0, kHeader.size()), kHeader);
    EXPECT_NE(run.out.find("\r\n2,\"Author \"\"Q\"\"\",\"Plain\",2001,\"Роман\",\"\"\r\n"), std::string::npos)
        << run.out;
}

TEST_F(ExportToolTest, MissingBookFileFailsAndWritesNothing) {
    WriteCatalogue();
    fs::remove(dir_ / "bBook.tmw");
    const fs::path csv = dir_ / "books.csv";
    WriteFile(csv, "earlier export");

    const RunResult run = RunExport(dir_, {"-o", csv.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bBook.tmw: файл не найден"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(csv), "earlier export");
}

// FIFOs and device nodes are POSIX only.
#ifndef _WIN32
TEST_F(ExportToolTest, AFifoForTheBookFileIsNotReadAndADeviceIsNotWritten) {
    WriteCatalogue();
    fs::remove(dir_ / "bBook.tmw");
    ASSERT_EQ(::mkfifo((dir_ / "bBook.tmw").c_str(), 0644), 0);
    const RunResult fifo = RunExport(dir_, {});  // would wait for a writer for ever
    EXPECT_EQ(fifo.status, 1);
    EXPECT_NE(fifo.err.find("bBook.tmw: это не обычный файл"), std::string::npos) << fifo.err;

    fs::remove(dir_ / "bBook.tmw");
    WriteCatalogue();
    if (::mknod((dir_ / "node").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device nodes";
    fs::create_symlink("node", dir_ / "out.csv");
    const RunResult device = RunExport(dir_, {"-o", (dir_ / "out.csv").string()});
    EXPECT_EQ(device.status, 1);
    EXPECT_NE(device.err.find("out.csv: это не обычный файл"), std::string::npos) << device.err;
    EXPECT_TRUE(fs::is_character_file(dir_ / "node"));
}

#endif

TEST_F(ExportToolTest, NeverChangesTheCatalogueFiles) {
    WriteCatalogue();
    fs::create_directory(dir_ / "sub");
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
    fs::create_symlink(dir_ / "bPolka.tmw", dir_ / "shelves-link");
#endif
    const std::map<std::string, std::string> before = Snapshot(dir_);

    // Ordinary exports leave the directory exactly as it was.
    EXPECT_EQ(RunExport(dir_, {}).status, 0);
    EXPECT_EQ(RunExport(dir_ / "sub", {"--dir", ".."}).status, 0);
    EXPECT_EQ(Snapshot(dir_), before);

    // An output that is one of the catalogue's files, under any name, is refused.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--output", "bBook.tmw"},
             {"--output", "sub/../bJanr.tmw"},
#ifndef _WIN32
             {"--output", "shelves-link"},
#endif
             {"--output", "bBook.tmw.bak"},
             {"--dir", "sub/..", "--output", dir_.string() + "/bPolka.tmw"},
         }) {
        const RunResult run = RunExport(dir_, args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err, "") << args.back();
        EXPECT_EQ(run.out, "") << args.back();
    }
    EXPECT_EQ(Snapshot(dir_), before);
}

TEST_F(ExportToolTest, UsageErrorsExitWithTwo) {
    WriteCatalogue();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--dir"},
                                               {"--output"},
                                               {"books.csv"},
                                               {"--dir", ".", "--dir", "."},
                                               {"--output="}}) {
        const RunResult run = RunExport(dir_, args);
        EXPECT_EQ(run.status, 2) << args.front();
        EXPECT_NE(run.err.find("tomewise-export [--dir"), std::string::npos) << args.front();
        EXPECT_EQ(run.out, "") << args.front();
    }
    const RunResult help = RunExport(dir_, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tomewise-export [--dir"), std::string::npos);
}

}  // namespace

namespace {

// Texts that start with what a spreadsheet takes for a formula, one that
// already starts with the apostrophe before one, and a separator of Calc's.
class ExportModesTest : public ExportToolTest {
  protected:
    void WriteTriggers() {
        WriteFile(dir_ / "bBook.tmw",
                  "2\r\n"
                  "1$=HYPERLINK(\"http://x\";\"y\")$a;b$1985$0$0\r\n"
                  "2$'@x$-1$-5$0$0\r\n");
        WriteFile(dir_ / "bJanr.tmw", "0\r\n0$+g\r\n");
        WriteFile(dir_ / "bPolka.tmw", "0\r\n0$007\r\n");
    }
};

TEST_F(ExportModesTest, EachModeWritesItsBytes) {
    WriteTriggers();
    struct Mode {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string header =
        "\"ID\",\"Автор(ы)\",\"Название\",\"Год издания\",\"Жанр/Область\",\"Полка\"\r\n";
    std::string excelHeader = header;
    for (char& c : excelHeader) c = c == ',' ? ';' : c;
    const std::vector<Mode> modes = {
        {{},
         header + "1,\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",\"a;b\",1985,\"'+g\",\"007\"\r\n"
                  "2,\"''@x\",\"'-1\",-5,\"'+g\",\"007\"\r\n"},
        {{"--raw"},
         header + "1,\"=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",\"a;b\",1985,\"+g\",\"007\"\r\n"
                  "2,\"'@x\",\"-1\",-5,\"+g\",\"007\"\r\n"},
        {{"--excel"},
         "\xEF\xBB\xBF" + excelHeader +
             "1;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";\"a;b\";1985;\"'+g\";\"007\"\r\n"
             "2;\"''@x\";\"'-1\";-5;\"'+g\";\"007\"\r\n"},
    };
    for (const Mode& mode : modes) {
        const RunResult run = RunExport(dir_, mode.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, mode.expected) << (mode.args.empty() ? "default" : mode.args.front());
    }
}

// Python's csv module, which shares nothing with the export, reads every
// mode back into the same cells (the apostrophes apart).
TEST_F(ExportModesTest, PythonsCsvModuleReadsEveryMode) {
    if (std::system("python3 -c 'import csv' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not installed (scripts/deps/spreadsheet.txt)";
    }
    WriteTriggers();
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
        "        print('|'.join(row))\n";
    WriteFile(dir_ / "read.py", script);
    const std::string cells =
        "ID|Автор(ы)|Название|Год издания|Жанр/Область|Полка\n"
        "1|%=HYPERLINK(\"http://x\";\"y\")|a;b|1985|%+g|007\n"
        "2|%'@x|%-1|-5|%+g|007\n";
    for (const auto& [option, separator] :
         {std::pair{"", ","}, std::pair{"--raw", ","}, std::pair{"--excel", ";"}}) {
        std::vector<std::string> args = {"--output", "out.csv"};
        if (*option != '\0') args.emplace_back(option);
        ASSERT_EQ(RunExport(dir_, args).status, 0) << option;
        std::string expected;
        for (char c : cells) {
            if (c == '%') {
                if (std::string(option) != "--raw") expected += '\'';
            } else {
                expected += c;
            }
        }
        const std::string command =
            "cd '" + dir_.string() + "' && python3 read.py out.csv '" + separator + "' > parsed.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << option;
        EXPECT_EQ(ReadFile(dir_ / "parsed.txt"), expected) << option;
    }
}

}  // namespace
