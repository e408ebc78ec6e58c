// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reading CSV text as the export writes it and as spreadsheets save it.

#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tomewise {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows FieldsOf(const CsvTable& table) {
    Rows rows;
    for (const CsvRecord& record : table.records) rows.push_back(record.fields);
    return rows;
}

TEST(CsvReaderTest, ReadsQuotingLineEndsAndSeparators) {
    struct Case {
        const char* name;
        std::string text;
        char separator;
        Rows rows;
        std::vector<int> lines;
    };
    const std::vector<Case> cases = {
        {"crlf", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lf, no final line end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lone cr", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"quotes",
         "a,b\r\n\"x, \"\"y\"\"\",\"two\r\nlines\"\r\n\"\",3\r\n",
         ',',
         {{"a", "b"}, {"x, \"y\"", "two\r\nlines"}, {"", "3"}},
         {1, 2, 4}},
        {"semicolons, a comma in a value", "a;b\r\n1,5;2\r\n", ';', {{"a", "b"}, {"1,5", "2"}}, {1, 2}},
        {"tabs", "a\tb\n1\t2\n", '\t', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"separators inside quoted captions do not count",
         "\"a;b;c\",d\n1,2\n",
         ',',
         {{"a;b;c", "d"}, {"1", "2"}},
         {1, 2}},
        {"empty lines left out, empty fields kept",
         "a,b\n\n1,\n,\n",
         ',',
         {{"a", "b"}, {"1", ""}, {"", ""}},
         {1, 3, 4}},
        {"a quote inside an unquoted value is text",
         "a,b\n5\" disk,x\n",
         ',',
         {{"a", "b"}, {"5\" disk", "x"}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        const CsvTable table = ParseCsv(c.text);
        EXPECT_FALSE(table.error) << c.name << ": " << *table.error;
        EXPECT_EQ(table.separator, c.separator) << c.name;
        EXPECT_EQ(FieldsOf(table), c.rows) << c.name;
        std::vector<int> lines;
        for (const CsvRecord& record : table.records) lines.push_back(record.line);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(CsvReaderTest, BrokenQuotingIsAnErrorWithItsLine) {
    struct Case {
        std::string text;
        int line;
    };
    const std::vector<Case> cases = {
        {"a,b\n1,\"open\n2,3\n", 2},
        {"a,b\n1,2\n\"x\"y,3\n", 3},
    };
    for (const Case& c : cases) {
        const CsvTable table = ParseCsv(c.text);
        ASSERT_TRUE(table.error) << c.text;
        EXPECT_EQ(table.errorLine, c.line) << c.text;
        EXPECT_TRUE(table.records.empty());
    }
}

TEST(CsvReaderTest, TellsUtf8FromWindows1251) {
    const CsvText bom = DecodeCsvText("\xEF\xBB\xBF\xD0\xAF,b");
    EXPECT_EQ(bom.encoding, CsvText::Encoding::Utf8);
    EXPECT_EQ(bom.utf8, "\xD0\xAF,b");  // "Я", the mark dropped

    const CsvText cp1251 = DecodeCsvText("\xDF,\xB9");  // "Я,№" in Windows-1251
    EXPECT_EQ(cp1251.encoding, CsvText::Encoding::Cp1251);
    EXPECT_EQ(cp1251.utf8, "\xD0\xAF,\xE2\x84\x96");
}

}  // namespace
}  // namespace tomewise
