// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/error.h"

namespace tomewise {

inline constexpr const char* kBookFileName = "bBook.tmw";
inline constexpr const char* kJanrFileName = "bJanr.tmw";
inline constexpr const char* kPolkaFileName = "bPolka.tmw";
inline constexpr const char* kBookBackupFileName = "bBook.tmw.bak";

// The longest text a field keeps; longer ones are cut to this many bytes.
// Numbers are read from the first this many bytes of their field.
inline constexpr std::size_t kFieldLimit = 179;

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
        LooksLikeUtf16,          // a UTF-16 byte-order mark, or NUL bytes every other byte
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

// Reads the three data files of the folder into `catalogue`, replacing its
// books and tables (curRec, mode and activeBook are left as they are), each
// file once from start to end, keeping no more of a line than its fields
// keep. Never fails as a whole: whatever could be read is loaded and
// everything that was wrong is in the report. Notes in `files` whether the
// book file loaded cleanly and whether its original must be kept.
//
// Repeated authors and titles share the bytes of their first occurrence
// where the load finds that this pays (a real library's catalogue), which
// keeps less in memory but makes the load and every later walk over the
// texts slower; a program that reads the books once, start to end, asks for
// TextSharing::Never.
enum class TextSharing { WherePays, Never };
LoadReport LoadBase(Catalogue& catalogue, CatalogueFiles& files,
                    TextSharing sharing = TextSharing::WherePays);

// How a successful save went.
struct SaveOutcome {
    // No new file could be made in the folder, so the book file was
    // rewritten in place and no backup of it could be made.
    bool rewrittenInPlace = false;
    // Another program put its version of the book file in at the very
    // moment of the save: it is kept under this name, never replaced.
    std::string otherVersionKeptAs;
};

// Writes bookCount and books[1 .. bookCount] to "bBook.tmw", atomically: the
// whole file goes to a temporary file in the same folder, is synced and then
// renamed over the old one. Never writes through or replaces anything but a
// regular file, nor a file the user may not write.
//
// The first save of a run first keeps what is there:
// - a book file that loaded damaged is kept under
//   files.PendingOriginalCopy(), a name no later save replaces;
// - the previous file becomes "bBook.tmw.bak" (a second name of it), unless
//   it loaded with problems while an earlier "bBook.tmw.bak" exists: that
//   one is then kept.
// A folder where no new file can be made gets the book file rewritten in
// place (rewrittenInPlace). A failed save leaves the previous file as it was.
//
// A book file that another program has replaced or changed since the run
// loaded or last saved it is not written over: ErrorKind::ChangedOutside,
// and the books given are kept beside it under WindowVersionName
// (files.KeptVersion()).
Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files);

// SaveBase that runs `beforeRename` once the new book file is complete and
// synced, just before it takes the name: an error there leaves the book
// file and its backup as they were. Never rewrites in place.
Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files,
                               const std::function<Expected<void>()>& beforeRename);

// The exact bytes SaveBase writes for the catalogue.
std::string FormatBookFile(const Catalogue& catalogue);

}  // namespace tomewise
