// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What a load of the data files found wrong, as kinds and numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tomewise {

// What a load found wrong in one place of one file, as kinds and numbers;
// src/texts words it for the user.
struct LoadProblem {
    enum class Kind {
        MissingFile,             // the file does not exist
        UnreadableFile,          // it exists but could not be read (errnum)
        NotRegularFile,          // a FIFO, a device or a socket: not read
        BadHeader,               // the first line is not a usable number (header)
        CountMismatch,           // the header (expected) disagrees with the records read (found)
        EmptyLine,               // an empty line, or one of only spaces and tabs; skipped
        TooFewFields,            // found fields of expected; the missing ones read as empty text or 0
        TooManyFields,           // found fields of expected; the rest went into the last field
        GenreOutOfRange,         // position found lies outside the genre table of expected entries
        ShelfOutOfRange,         // position found lies outside the shelf table of expected entries
        TextCut,                 // field was found bytes long and was cut to kFieldLimit
        NumberPartlyRead,        // field holds more than a number; found is what was read
        EmptyNumber,             // field is empty and read as 0
        Utf8ByteOrderMark,       // the file starts with a UTF-8 byte-order mark
        LooksLikeUtf16,          // a UTF-16 byte-order mark, or lines that end in a NUL byte
        LooksLikeUtf8,           // valid UTF-8 with multi-byte sequences
        CarriageReturnLineEnds,  // lines end with CR alone, so the file is one line
    };
    // The field a problem is about.
    enum class Field { None, Number, Author, Title, Year, Genre, Shelf, Name };
    // What is wrong with a bad header.
    enum class HeaderFault { None, EmptyFile, EmptyLine, TooLong, NotANumber, NotWholeNumber };

    Kind kind;
    std::string file;  // file name, e.g. "bBook.tmw"
    int line = 0;      // 1-based line number, 0 for the file as a whole
    Field field = Field::None;
    HeaderFault header = HeaderFault::None;
    std::int64_t found = 0;     // what the file holds (see Kind)
    std::int64_t expected = 0;  // what it should hold (see Kind)
    int errnum = 0;             // why UnreadableFile (platform/system_error.h)
};

// Everything a load found wrong, file by file (genres, shelves, books) and
// in line order within each file.
struct LoadReport {
    std::vector<LoadProblem> problems;
    [[nodiscard]] bool ok() const { return problems.empty(); }
};

}  // namespace tomewise
