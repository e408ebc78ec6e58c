// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The walk over a genre or shelf table line by line, as the load reads it, for the strict parser.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "store/error.h"
#include "store/load_report.h"
#include "store/record_reader.h"
#include "store/table_damage.h"

namespace tomewise {

// One line of a table that holds an entry, as the walk meets it: its line
// number, its first column and its name (null on a line without "$"), each
// of them kept up to the walk's limit. Valid only during the call.
using TableLineVisitor =
    std::function<void(int line, const RecordReader::FieldBytes& id, const RecordReader::FieldBytes* name)>;

// Walks the genre or shelf table open as `table` (which it closes) once from
// start to end, the way the program's load reads one: every entry line goes
// to `visit` in order, everything wrong goes into `report` as the load tells
// it, under `fileName`. Fields are kept up to `keep` bytes. False when the
// file could not be read to its end; the report then says why.
bool ReadTableLines(platform::File table, const std::string& fileName, std::size_t keep, LoadReport& report,
                    const TableLineVisitor& visit);

// One line of a table file as it stands: the number of its first column,
// kept as written, and the name (Windows-1251).
struct TableEntry {
    std::string id;
    std::string name;
};

struct ParsedTable {
    std::vector<TableEntry> entries;  // positions 0 .. size - 1
    std::vector<TableDamage> damage;  // empty when the file keeps its format
};

// Reads a table file the way the program's load does, but takes nothing on
// trust: whatever the load would have to tell the user about (a header that
// is not a number, a count that disagrees with the entries, an empty line, a
// line without "$", a name too long to keep, a byte-order mark, bytes that
// look like UTF-8 or UTF-16, lines split by CR alone) is damage, and then no
// entry is given. Fails only when the bytes cannot be handed to the walk.
Expected<ParsedTable> ParseTableFile(std::string_view bytes);

// The table file of `entries`: the highest position, then one "ID$NAME" line
// per entry, CR LF line ends.
std::string FormatTableFile(const std::vector<TableEntry>& entries);

}  // namespace tomewise
