// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "cli/table_file.h"

#include "store/data_files.h"
#include "store/numbers.h"

namespace tomewise {

// Converts a table file's bytes to entries and back. Parsing gathers the damage it finds line by
// line instead of stopping at the first fault, and gives entries only when there is none. Both
// directions share one header rule: it holds the highest position, not the count, so three entries
// stand under "2".
const char* TableFileName(TableKind kind) {
    return kind == TableKind::Genres ? kJanrFileName : kPolkaFileName;
}

ParsedTable ParseTableFile(std::string_view bytes) {
    ParsedTable table;
    using Kind = TableDamage::Kind;
    auto damaged = [&table](int line, Kind kind, std::int64_t expected = 0, std::int64_t found = 0) {
        table.damage.push_back({line, kind, expected, found});
    };
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        damaged(1, Kind::ByteOrderMark);
        // The mark is noted, then removed, so that it does not make a good header look bad as
        // well.
        bytes.remove_prefix(3);
    }
    if (bytes.empty()) {
        damaged(0, Kind::Empty);
        return table;
    }

    // Lines end at LF; a CR right before it belongs to the line end.
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r') && end != std::string_view::npos) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // A final LF adds no empty line: "2\n" is one line, "2\n\n" is two.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }

    const std::string_view header = lines.front();
    std::int64_t expected = -1;
    if (header.size() > kFieldLimit || !StartsWithNumber(header)) {
        damaged(1, Kind::BadHeader);
    } else {
        // A header of "2" expects 3 lines, "-1" expects none, and anything lower is held at 0.
        // Widening before the addition avoids overflow; -1 stays reserved for an unreadable
        // header, which skips the count check.
        expected = std::max<std::int64_t>(std::int64_t{ParseNumber(header)} + 1, 0);
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        // The first "$" divides the line, so later ones stay in the name.
        const std::size_t separator = line.find('$');
        if (line.empty()) {
            damaged(number, Kind::EmptyLine);
        } else if (separator == std::string_view::npos) {
            damaged(number, Kind::NoSeparator);
        } else if (line.size() - separator - 1 > kFieldLimit) {
            damaged(number, Kind::NameTooLong, kFieldLimit);
        } else {
            table.entries.push_back(
                {std::string(line.substr(0, separator)), std::string(line.substr(separator + 1))});
        }
    }
    // Damaged lines count too, so a line without "$" does not also cause a count mismatch.
    const auto found = static_cast<std::int64_t>(lines.size() - 1);
    if (expected >= 0 && expected != found) {
        damaged(1, Kind::CountMismatch, expected, found);
    }
    if (!table.damage.empty()) {
        // A skipped line would shift the positions after it, so no partial table is given out.
        table.entries.clear();
    }
    return table;
}

std::string FormatTableFile(const std::vector<TableEntry>& entries) {
    // The cast precedes the subtraction so that an empty table gets "-1" instead of wrapping
    // around; ParseTableFile reads that as no entries.
    std::string out = FormatNumber(static_cast<std::int32_t>(entries.size()) - 1) + "\r\n";
    for (const TableEntry& entry : entries) {
        out += entry.id;
        out += '$';
        out += entry.name;
        out += "\r\n";
    }
    return out;
}

}  // namespace tomewise
