// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Where a genre or shelf table breaks its format, and how.
#pragma once

#include <cstdint>

namespace tomewise {

// Where a table file breaks its format, and how; src/texts words it.
struct TableDamage {
    enum class Kind {
        ByteOrderMark,           // starts with a UTF-8 byte-order mark
        Empty,                   // no bytes at all
        BadHeader,               // the first line is not the highest position
        EmptyLine,               // a line with nothing on it
        NoSeparator,             // a line without "$"
        NameTooLong,             // a name longer than a field keeps
        CountMismatch,           // the header promises `expected` entries, there are `found`
        LooksLikeUtf16,          // the bytes look like UTF-16
        LooksLikeUtf8,           // valid UTF-8 with multi-byte sequences
        CarriageReturnLineEnds,  // lines end with CR alone, so the file is one line
        Unexpected,              // anything else the load tells of the file
    };
    int line = 0;  // 1-based; 0 for the file as a whole
    Kind kind = Kind::Empty;
    std::int64_t expected = 0;
    std::int64_t found = 0;
};

}  // namespace tomewise
