// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How the rows of a CSV file become books, and what was wrong with them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/table_names.h"
#include "import/csv_reader.h"
#include "store/book_columns.h"
#include "store/catalogue.h"
#include "store/text.h"

namespace tomewise {

// The longest list of row faults kept; the rest are only counted.
inline constexpr std::size_t kKeptFaults = 100;

// One thing wrong with one row of the CSV file.
struct RowFault {
    int row = 0;               // the row as a spreadsheet numbers it
    std::string column;        // the column's caption as the header has it, fit for a message (UTF-8)
    std::string reason;        // Russian (UTF-8), any field quoted fit for a message
    bool unknownName = false;  // a genre or shelf the tables do not have
};

// How rows become books.
struct RowRules {
    bool addMissing = false;  // append unknown genres and shelves to the tables
    bool strict =
        false;  // refuse unknown columns, and text outside Windows-1251 instead of transliterating it
    bool skipExisting = false;  // leave out a book the catalogue already holds
    bool keepIds = false;       // keep the ID column's numbers as the file gives them
};

// What the rows came to.
struct RowTally {
    std::vector<std::string> newGenres;   // Windows-1251, trimmed, in the order the rows first name them
    std::vector<std::string> newShelves;  // likewise
    std::vector<RowFault> faults;         // the first kKeptFaults; nothing may be added while there is one
    std::size_t faultCount = 0;           // all of them
    std::size_t existing = 0;             // rows equal to a book already in the catalogue
    std::size_t keptIds = 0;              // books that kept the file's number
    std::vector<std::string> warnings;    // Russian (UTF-8)
    // The books whose texts were transliterated into Windows-1251, the
    // first kKeptFaults as "строка 5: «Müller» → «Muller»", and their count.
    std::vector<std::string> transliterated;
    std::size_t transliteratedCount = 0;
};

// Reads the rows of a CSV file against a catalogue, one at a time, and
// appends their books to `books` (the catalogue's own list, so that no
// second copy of a large import is ever held).
//
// The header names the columns, in any order and in any case (see
// ColumnNames); author, title, year, genre and shelf are required, ID is
// optional. Unknown columns and columns without a caption that hold data
// are passed over with one warning naming them all, or refused when the
// rules are strict. A leading "'" that keeps a spreadsheet from taking a
// text for a formula (before "=", "+", "-", "@", tab, CR or LF) is removed.
// Genres and shelves are matched after trimming and folding runs of spaces
// (no-break ones too), in the program's case fold; with `addMissing` a name
// the table lacks is appended to it, trimmed, otherwise the row is at fault.
// Rows whose every field is empty are passed over, as spreadsheets leave
// them. A text with characters Windows-1251 lacks is transliterated (see
// TransliterateToCp1251) and its book listed, unless the rules are strict:
// then, or when a character has no transliteration, the row is at fault.
class BookRowReader {
  public:
    BookRowReader(const Catalogue& catalogue, RowRules rules);

    // Takes the header; the reason it is unusable when it is (Russian).
    std::optional<std::string> ReadHeader(const CsvRecord& header);

    // The captions messages name the columns by instead of the header's
    // (author, title, year, genre, shelf), for rows made from another
    // program's file.
    void NameColumns(const std::array<std::string, 5>& captions);

    // Checks one row and, when it is whole, appends its book to `books`.
    void ReadRow(const CsvRecord& record, std::vector<cBook>& books);

    // Numbers the books appended from `first` on: the program's rule (the
    // count of books at that place); with `keepIds` the file's own number
    // wherever the row has one, and a number no book has for the rest.
    void NumberBooks(std::vector<cBook>& books, std::size_t first);

    RowTally& Tally() { return tally_; }

  private:
    using NameIndex = TableNameIndex;

    // Counts a fault, keeping the first kKeptFaults.
    void Count(RowFault fault);
    void Fault(const CsvRecord& record, BookColumn column, std::string reason, bool unknownName = false);
    bool TextField(const CsvRecord& record, BookColumn column, bool isName, Text& out);
    bool Reference(const CsvRecord& record, BookColumn column, NameIndex& index,
                   std::vector<std::string>& added, const char* file, std::int32_t& id, Text& name);
    bool IsInCatalogue(const cBook& book) const;

    const Catalogue& catalogue_;
    RowRules rules_;
    std::array<int, kBookColumnCount> fieldOf_{};
    std::vector<std::string> captions_;  // the header's, fit for a message
    std::vector<char> captionless_;      // 1 for a field without a caption not yet seen filled
    std::size_t headerWidth_ = 0;
    NameIndex genres_;
    NameIndex shelves_;
    std::unordered_multimap<std::uint64_t, std::int32_t> existing_;  // book key -> slot in the catalogue
    std::string rowChanges_;                            // the transliterations of the row being read
    std::vector<std::optional<std::int32_t>> fileIds_;  // for each appended book, the file's number if kept
    TextArena arena_;
    RowTally tally_;
};

}  // namespace tomewise
