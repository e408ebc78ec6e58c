// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reading and writing a genre or shelf table strictly, held against the
// program's own load of the same bytes.

#include "catalogue/table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "store/numbers.h"
#include "temp_catalogue_dir.h"
#include "texts/table_damage_text.h"

namespace tomewise {
namespace {

using Kind = TableDamage::Kind;

// Holds the strict table reader, ParseTableFile, and the writer, FormatTableFile, against two
// shared lists of file contents, one that must read cleanly and one that must be refused with
// known damage. The lists are first checked against the results written beside them, then both go
// through LoadBase from a real folder, whose verdict and entries must match the strict reading.
// The clean list is also written out and read again. Further tests cover the Russian wording of
// damage, UTF-16 without a mark and the exact bytes written.
struct CleanCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> names;
};

// The header holds the highest position, not the count, so "1" goes before two entries and "-1"
// before none. The first $ of a line ends its number, and any later one belongs to the name:
// "0$A$B" gives "A$B".
const std::vector<CleanCase>& CleanCases() {
    // Contents with NUL bytes are given an explicit length, since a std::string made from a bare
    // literal stops at the first NUL.
    static const std::vector<CleanCase> cases = {
        {"crlf", "1\r\n0$A\r\n1$B\r\n", {"A", "B"}},
        {"lf, no final line end", "1\n0$A\n1$B", {"A", "B"}},
        {"header 0 is one entry", "0\r\n7$Only\r\n", {"Only"}},
        {"header -1 is an empty table", "-1\r\n", {}},
        {"a $ inside a name and an empty name", "1\r\n0$A$B\r\n1$\r\n", {"A$B", ""}},
        {"a lone CR is text", "0\r\n0$A\rB\r\n", {"A\rB"}},
        {"one empty line at the very end", "0\r\n0$A\r\n\r\n", {"A"}},
        {"a name of exactly 179 characters",
         "0\r\n0$" + std::string(179, 'x') + "\r\n",
         {std::string(179, 'x')}},
        {"Windows-1251 letters", "0\r\n0$\xC6\xE0\xED\xF0\r\n", {"\xC6\xE0\xED\xF0"}},
        // NUL bytes inside names, placed so that the tools' CR LF line ends,
        // header or last line move them between even and odd places.
        {"NULs in names, lf",
         std::string("1\n0$\0a\0b\n1$\0a\0b\n", 15),
         {std::string("\0a\0b", 4), std::string("\0a\0b", 4)}},
        {"NULs in a name, a header with a sign", std::string("+0\r\n0$\0a\r\n", 10), {std::string("\0a", 2)}},
        {"NULs in a name, a last blank line",
         std::string("0\r\n0$\0a\r\n \r\n", 12),
         {std::string("\0a", 2)}},
        {"NULs in a name, no last line end", std::string("0\r\n0$\0ab", 8), {std::string("\0ab", 3)}},
    };
    return cases;
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, Kind>> damage;
};

const std::vector<DamagedCase>& DamagedCases() {
    static const std::vector<DamagedCase> cases = {
        {"empty file", "", {{0, Kind::Empty}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "0\r\n0$A\r\n",
         {{1, Kind::ByteOrderMark}}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {{1, Kind::ByteOrderMark}, {0, Kind::Empty}}},
        {"header not a number", "x\r\n0$A\r\n", {{1, Kind::BadHeader}}},
        {"empty header", "\r\n0$A\r\n", {{1, Kind::BadHeader}}},
        {"a number with more behind it", "0x\r\n0$A\r\n", {{1, Kind::BadHeader}}},
        {"fewer lines than the header says", "2\r\n0$A\r\n1$B\r\n", {{1, Kind::CountMismatch}}},
        {"more lines than the header says", "0\r\n0$A\r\n1$B\r\n", {{1, Kind::CountMismatch}}},
        {"an empty line", "1\r\n0$A\r\n\r\n1$B\r\n", {{3, Kind::EmptyLine}}},
        {"a line of spaces and tabs", "1\r\n0$A\r\n \t\r\n1$B\r\n", {{3, Kind::EmptyLine}}},
        {"a line without $", "1\r\n0$A\r\n1 B\r\n", {{3, Kind::NoSeparator}}},
        {"a name over 179 characters", "0\r\n0$" + std::string(180, 'x') + "\r\n", {{2, Kind::NameTooLong}}},
        {"UTF-8 names", "0\r\n0$\xD0\x96\xD0\xB0\xD0\xBD\xD1\x80\r\n", {{0, Kind::LooksLikeUtf8}}},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "0\0\r\0\n\0"
                     "0\0$\0A\0\r\0\n\0",
                     16),
         {{0, Kind::LooksLikeUtf16}, {1, Kind::BadHeader}}},
        {"lines split by CR alone",
         "0\r0$A\r",
         {{0, Kind::CarriageReturnLineEnds}, {1, Kind::BadHeader}, {1, Kind::CountMismatch}}},
    };
    return cases;
}

TEST(TableFileTest, ReadsWhatTheLoaderReadsCleanly) {
    for (const CleanCase& c : CleanCases()) {
        const Expected<ParsedTable> table = ParseTableFile(c.bytes);
        ASSERT_TRUE(table.ok()) << c.name;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(table.value().damage.empty())
            << c.name << ": " << DescribeTableDamage(table.value().damage.front());
        std::vector<std::string> names;
        for (const TableEntry& entry : table.value().entries) names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.name;
    }
}

TEST(TableFileTest, NamesEveryDamagedLineAndHowItIsDamaged) {
    for (const DamagedCase& c : DamagedCases()) {
        const Expected<ParsedTable> table = ParseTableFile(c.bytes);
        // Damage is not an error of the Expected: the parse still succeeds and lists it in the
        // value.
        ASSERT_TRUE(table.ok()) << c.name;
        // One damaged line is enough to leave the whole table without entries, so a caller cannot
        // take the good lines alone.
        EXPECT_TRUE(table.value().entries.empty()) << c.name;
        std::vector<std::pair<int, Kind>> damage;
        for (const TableDamage& each : table.value().damage) damage.emplace_back(each.line, each.kind);
        EXPECT_EQ(damage, c.damage) << c.name;
    }
    // Header 2 means positions 0 to 2, so three entries are due and two are found.
    const std::vector<TableDamage> count = ParseTableFile("2\r\n0$A\r\n1$B\r\n").value().damage;
    ASSERT_EQ(count.size(), 1U);
    EXPECT_EQ(DescribeTableDamage(count.front()), "по первой строке записей должно быть 3, а их 2");
    // The name has 200 characters, but the text gives the limit of 179.
    const std::vector<TableDamage> longName =
        ParseTableFile("0\r\n0$" + std::string(200, 'x')).value().damage;
    ASSERT_EQ(longName.size(), 1U);
    EXPECT_EQ(DescribeTableDamage(longName.front()), "название длиннее 179 символов");
}

TEST(TableFileTest, WordsEveryKindOfDamageInRussian) {
    std::set<std::string> texts;
    // The list is kept by hand: a kind added to it also raises the 10 expected below.
    for (const Kind kind : {Kind::ByteOrderMark, Kind::Empty, Kind::BadHeader, Kind::EmptyLine,
                            Kind::NoSeparator, Kind::NameTooLong, Kind::CountMismatch, Kind::LooksLikeUtf16,
                            Kind::LooksLikeUtf8, Kind::CarriageReturnLineEnds}) {
        const std::string text = DescribeTableDamage({1, kind, 3, 2});
        // Unexpected is left out of the list and serves as the text no other kind may share.
        EXPECT_NE(text, DescribeTableDamage({1, Kind::Unexpected})) << static_cast<int>(kind);
        texts.insert(text);
    }
    // A set drops repeats, so ten texts remain only if no two kinds are worded alike.
    EXPECT_EQ(texts.size(), 10U);
    EXPECT_EQ(DescribeTableDamage({0, Kind::LooksLikeUtf8}),
              "файл записан не в кодировке Windows-1251 (похоже, в UTF-8): пересохраните его в Windows-1251");
}

// The strict reading and the program's load walk the same lines: a table is
// clean for one exactly when it is for the other, and then both give the
// same entries.
TEST(TableFileTest, AgreesWithTheLoadOnEveryCase) {
    std::vector<std::pair<const char*, std::string>> files;
    for (const CleanCase& c : CleanCases()) files.emplace_back(c.name, c.bytes);
    for (const DamagedCase& c : DamagedCases()) files.emplace_back(c.name, c.bytes);
    // The 7 stands behind 300 zeros, so a reader that cuts the number short gets another value
    // than one that reads it whole.
    files.emplace_back("a long number kept as written", "0\r\n" + std::string(300, '0') + "7$A\r\n");
    for (const auto& [name, bytes] : files) {
        // A new folder for each case, so no file of the case before can reach the load.
        testing::TempCatalogueDir dir;
        dir.Write(kJanrFileName, bytes);
        // The shelves and the books are valid and empty, which leaves the genre table alone to
        // decide the load's verdict.
        dir.Write(kPolkaFileName, "-1\r\n");
        dir.Write(kBookFileName, "0\r\n");
        Catalogue catalogue;
        CatalogueFiles catalogueFiles(dir.path());
        const LoadReport report = LoadBase(catalogue, catalogueFiles);
        const Expected<ParsedTable> strict = ParseTableFile(bytes);
        ASSERT_TRUE(strict.ok()) << name;
        EXPECT_EQ(strict.value().damage.empty(), report.ok()) << name;
        // With damage on both sides there is nothing to compare, as the strict reading gives no
        // entries.
        if (!report.ok()) continue;
        const std::vector<TableEntry>& entries = strict.value().entries;
        // Must stop the test on a difference, because the loop indexes both lists by the size of
        // one.
        ASSERT_EQ(entries.size(), catalogue.janrs.size()) << name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, std::string(catalogue.janrs[i].NAME.view())) << name << " " << i;
            // The load reads a number from a field's first kFieldLimit bytes.
            EXPECT_EQ(ParseNumber(std::string_view(entries[i].id).substr(0, kFieldLimit)),
                      catalogue.janrs[i].ID)
                << name << " " << i;
        }
    }
}

// What the tools write of a table that read cleanly reads back cleanly to
// the same entries: the program's load judges a table by what its lines
// hold, not by where their bytes fall.
TEST(TableFileTest, ACleanTableWrittenBackReadsBackAsItWas) {
    for (const CleanCase& c : CleanCases()) {
        const std::vector<TableEntry> entries = ParseTableFile(c.bytes).value().entries;
        // Not compared with the case's own bytes, which may differ: "1\n0$A\n1$B" comes back with
        // CR LF after every line, the last included.
        const std::string written = FormatTableFile(entries);
        const ParsedTable back = ParseTableFile(written).value();
        EXPECT_TRUE(back.damage.empty()) << c.name << ": " << DescribeTableDamage(back.damage.front());
        // Comparing the second writing with the first covers numbers, names and their order in one
        // check.
        EXPECT_EQ(FormatTableFile(back.entries), written) << c.name;
    }
}

// UTF-16 without a byte-order mark, in either byte order, with either line
// end and in any script, is still told.
TEST(TableFileTest, TellsUtf16WithoutAByteOrderMark) {
    // Two byte orders, two line ends and two names make eight tables. A Latin letter has a zero
    // high byte, but U+0416 has 0x04, so in the Cyrillic tables only the digits, the $ and the
    // line ends bring zero bytes.
    for (const bool littleEndian : {true, false}) {
        for (const std::u16string_view end : {u"\r\n", u"\n"}) {
            for (const std::u16string_view name : {u"Ab", u"\u0416\u0430"}) {
                std::u16string table = u"1";
                ((table += end) += u"0$") += name;
                ((table += end) += u"1$") += name;
                table += end;
                std::string bytes;
                for (const char16_t unit : table) {
                    // Splits the unit by value, so the result does not depend on the byte order of
                    // the machine: U+0416 gives 0x16 and 0x04, stored as 16 04 or 04 16.
                    const auto low = static_cast<char>(unit & 0xFF);
                    const auto high = static_cast<char>(unit >> 8);
                    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
                }
                const std::vector<TableDamage> damage = ParseTableFile(bytes).value().damage;
                // Looks for the kind anywhere in the list, since other damage, such as a bad
                // header, may be reported with it.
                EXPECT_TRUE(std::any_of(damage.begin(), damage.end(),
                                        [](const TableDamage& d) { return d.kind == Kind::LooksLikeUtf16; }))
                    << (littleEndian ? "little-endian, " : "big-endian, ") << end.size()
                    << "-character line ends, name " << (name[0] == u'A' ? "Latin" : "Cyrillic");
            }
        }
    }
}

TEST(TableFileTest, WritesHighestPositionAndKeepsEachLineAsItWas) {
    // Numbers that are out of order, zero-padded or 200 digits long show that the writer neither
    // renumbers nor reformats them.
    const std::vector<TableEntry> entries = {
        {"7", "A$B"}, {"007", ""}, {"2", "C"}, {std::string(200, '1'), "D"}};
    const std::string bytes = FormatTableFile(entries);
    // Four entries give the header 3, whatever numbers the lines carry.
    EXPECT_EQ(bytes, "3\r\n7$A$B\r\n007$\r\n2$C\r\n" + std::string(200, '1') + "$D\r\n");
    const ParsedTable back = ParseTableFile(bytes).value();
    EXPECT_TRUE(back.damage.empty());
    EXPECT_EQ(FormatTableFile(back.entries), bytes);
    // No entries give 0 - 1 = -1, the header of an empty table.
    EXPECT_EQ(FormatTableFile({}), "-1\r\n");
}

}  // namespace
}  // namespace tomewise
