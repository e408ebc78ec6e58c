// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The line of a book in the book file, described once for its size, its bound and its bytes.
#pragma once

#include <cstddef>

#include "store/catalogue.h"
#include "store/line_writer.h"

namespace tomewise {

// The line of a book in the book file:
// ID$AVTOR$NAME$GOD$JANR.ID$POLKA.ID and CR LF.
template <typename Line>
void DescribeBookLine(Line& line, const cBook& book) {
    line.Number(book.ID);
    line.Byte('$');
    line.Bytes(book.AVTOR);
    line.Byte('$');
    line.Bytes(book.NAME);
    line.Byte('$');
    line.Number(book.GOD);
    line.Byte('$');
    line.Number(book.JANR.ID);
    line.Byte('$');
    line.Number(book.POLKA.ID);
    line.Byte('\r');
    line.Byte('\n');
}

// The exact size of the line, line end included.
inline std::size_t BookLineSize(const cBook& book) {
    LineSize line;
    DescribeBookLine(line, book);
    return line.size;
}

// The most room the line can take.
inline std::size_t BookLineBound(const cBook& book) {
    LineBound line;
    DescribeBookLine(line, book);
    return line.size;
}

// Writes the line at `at`, which has room for BookLineBound(book) bytes, and
// returns where it ends.
inline char* PutBookLine(char* at, const cBook& book) {
    LineWriter line{at};
    DescribeBookLine(line, book);
    return line.at;
}

}  // namespace tomewise
