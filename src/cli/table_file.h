// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/table_damage.h"

namespace tomewise {

// The two reference tables a book points into by position.
enum class TableKind { Genres, Shelves };

const char* TableFileName(TableKind kind);  // "bJanr.tmw" or "bPolka.tmw"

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

// Reads a table file the way the program's loader does, but takes nothing on
// trust: whatever the loader would have to guess at or cut short (a header
// that is not a number, a count that disagrees with the lines, an empty
// line, a line without "$", a name too long to keep, a UTF-8 byte-order
// mark) is damage.
ParsedTable ParseTableFile(std::string_view bytes);

// The table file of `entries`: the highest position, then one "ID$NAME" line
// per entry, CR LF line ends.
std::string FormatTableFile(const std::vector<TableEntry>& entries);

}  // namespace tomewise
