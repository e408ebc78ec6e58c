// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reading CSV text as the export writes it and as spreadsheets save it.

#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomewise {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// All that one pass over a text gives. rows and rowNumbers run in parallel: rowNumbers[i] is the
// spreadsheet row of rows[i]. When an error is set, errorRow tells where.
struct Read {
    char separator = ',';
    Rows rows;
    std::vector<int> rowNumbers;
    std::optional<std::string> error;
    int errorRow = 0;
};

// The separator is asked for before the first record, so the reader must know it by then. Next()
// returns false at the end of the text and on broken quoting alike; Error() after the loop tells
// the two apart.
Read ReadAll(std::string_view text) {
    CsvReader reader(text);
    Read read;
    read.separator = reader.Separator();
    CsvRecord record;
    while (reader.Next(record)) {
        read.rows.push_back(record.fields);
        read.rowNumbers.push_back(record.row);
    }
    read.error = reader.Error();
    read.errorRow = reader.ErrorRow();
    return read;
}

TEST(CsvReaderTest, ReadsQuotingLineEndsAndSeparators) {
    struct Case {
        const char* name;
        std::string text;
        char separator;
        Rows rows;
        std::vector<int> lines;  // the spreadsheet's rows: records, not lines of the file
    };
    // Rows left out still count: in "a,b\n\n1,\n,\n" the blank line is row 2, so the records are
    // 1, 3 and 4. The "sep=" line does not count, and the header after it is row 1. Rows of bare
    // separators are passed over above the header but kept below it: in the first Calc case three
    // rows go before header row 4, while the final ";;" comes back as three empty fields in row 6.
    const std::vector<Case> cases = {
        {"crlf", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lf, no final line end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lone cr", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"quotes",
         "a,b\r\n\"x, \"\"y\"\"\",\"two\r\nlines\"\r\n\"\",3\r\n",
         ',',
         {{"a", "b"}, {"x, \"y\"", "two\r\nlines"}, {"", "3"}},
         {1, 2, 3}},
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
        {"excel's separator line is no row",
         "sep=;\r\na,b;c\r\n1;2\r\n",
         ';',
         {{"a,b", "c"}, {"1", "2"}},
         {1, 2}},
        {"a tab named by the separator line", "sep=\t\na;b\tc\n", '\t', {{"a;b", "c"}}, {1}},
        {"blank lines before the header, then semicolons",
         "\r\n\r\na;b\r\n1;2\r\n",
         ';',
         {{"a", "b"}, {"1", "2"}},
         {3, 4}},
        {"Calc's rows of bare separators above a table that does not start in A1",
         ";;;;\r\n\r\n;;\r\n;Автор;Название\r\n;1;2\r\n;;\r\n",
         ';',
         {{"", "Автор", "Название"}, {"", "1", "2"}, {"", "", ""}},
         {4, 5, 6}},
        {"the same with tabs", "\t\t\na\tb\n", '\t', {{"a", "b"}}, {2}},
        {"separator rows after excel's line", "sep=,\n,,\na,b\n", ',', {{"a", "b"}}, {2}},
        {"a separator-only header cell row is the header when nothing else precedes it",
         "a;b\n;;\n",
         ';',
         {{"a", "b"}, {"", "", ""}},
         {1, 2}},
        {"a quote inside an unquoted value is text",
         "a,b\n5\" disk,x\n",
         ',',
         {{"a", "b"}, {"5\" disk", "x"}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_FALSE(read.error) << c.name << ": " << *read.error;
        EXPECT_EQ(read.separator, c.separator) << c.name;
        EXPECT_EQ(read.rows, c.rows) << c.name;
        EXPECT_EQ(read.rowNumbers, c.lines) << c.name;
    }
}

TEST(CsvReaderTest, BrokenQuotingIsAnErrorWithItsRow) {
    struct Case {
        std::string text;
        int row;
    };
    const std::vector<Case> cases = {
        {"a,b\n1,\"open\n2,3\n", 2},
        {"a,b\n\"two\nlines\",2\n\"x\"y,3\n", 3},
    };
    for (const Case& c : cases) {
        const Read read = ReadAll(c.text);
        // Stops this test when there is no error, since the row number compared next would then
        // mean nothing.
        ASSERT_TRUE(read.error) << c.text;
        EXPECT_EQ(read.errorRow, c.row) << c.text;
    }
}

}  // namespace
}  // namespace tomewise
