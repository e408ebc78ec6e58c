// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reading and writing a genre or shelf table strictly.

#include "cli/table_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/table_damage_text.h"

namespace tomewise {
namespace {

TEST(TableFileTest, ReadsWhatTheLoaderReadsCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"crlf", "1\r\n0$A\r\n1$B\r\n", {"A", "B"}},
        {"lf, no final line end", "1\n0$A\n1$B", {"A", "B"}},
        {"header 0 is one entry", "0\r\n7$Only\r\n", {"Only"}},
        {"header -1 is an empty table", "-1\r\n", {}},
        {"a $ inside a name and an empty name", "1\r\n0$A$B\r\n1$\r\n", {"A$B", ""}},
        {"a lone CR is text", "0\r\n0$A\rB\r\n", {"A\rB"}},
    };
    for (const Case& c : cases) {
        const ParsedTable table = ParseTableFile(c.bytes);
        EXPECT_TRUE(table.damage.empty()) << c.name << ": " << DescribeTableDamage(table.damage.front());
        std::vector<std::string> names;
        for (const TableEntry& entry : table.entries) names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.name;
    }
}

TEST(TableFileTest, NamesEveryDamagedLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> lines;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {0}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "0\r\n0$A\r\n",
         {1}},
        {"header not a number", "x\r\n0$A\r\n", {1}},
        {"empty header", "\r\n0$A\r\n", {1}},
        {"fewer lines than the header says", "2\r\n0$A\r\n1$B\r\n", {1}},
        {"more lines than the header says", "0\r\n0$A\r\n1$B\r\n", {1}},
        {"an empty line", "1\r\n0$A\r\n\r\n1$B\r\n", {3, 1}},
        {"a line without $", "1\r\n0$A\r\n1 B\r\n", {3}},
        {"a name over 179 characters", "0\r\n0$" + std::string(180, 'x') + "\r\n", {2}},
    };
    for (const Case& c : cases) {
        const ParsedTable table = ParseTableFile(c.bytes);
        std::vector<int> lines;
        for (const TableDamage& damage : table.damage) lines.push_back(damage.line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_TRUE(table.entries.empty()) << c.name;
    }
    EXPECT_TRUE(ParseTableFile("0\r\n0$" + std::string(179, 'x') + "\r\n").damage.empty());
}

TEST(TableFileTest, WritesHighestPositionAndKeepsEachLineAsItWas) {
    const std::vector<TableEntry> entries = {{"7", "A$B"}, {"007", ""}, {"2", "C"}};
    const std::string bytes = FormatTableFile(entries);
    EXPECT_EQ(bytes, "2\r\n7$A$B\r\n007$\r\n2$C\r\n");
    const ParsedTable back = ParseTableFile(bytes);
    ASSERT_EQ(back.entries.size(), 3U);
    EXPECT_EQ(back.entries[1].id, "007");
    EXPECT_EQ(back.entries[0].name, "A$B");
    EXPECT_EQ(FormatTableFile({}), "-1\r\n");
}

}  // namespace
}  // namespace tomewise
