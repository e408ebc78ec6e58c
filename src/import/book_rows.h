// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/csv_reader.h"
#include "store/catalogue.h"

namespace tomewise {

// One thing wrong with one row of the CSV file.
struct RowFault {
    int line = 0;              // the line of the file the row starts on
    std::string column;        // the column's caption as the header has it (UTF-8)
    std::string reason;        // Russian (UTF-8)
    bool unknownName = false;  // a genre or shelf the tables do not have
};

// What a CSV file would add to a catalogue.
struct BookRows {
    std::vector<cBook> books;             // numbered on from the catalogue's count, genre and shelf resolved
    std::vector<std::string> newGenres;   // Windows-1251, in the order the rows first name them
    std::vector<std::string> newShelves;  // likewise
    std::vector<RowFault> faults;         // nothing may be added while there is one
    std::optional<std::string> headerError;  // the header itself is unusable (Russian)
};

// Reads the rows of `csv` against the catalogue's tables. The header names
// the columns, in any order and in any case: the captions tomewise-export
// writes ("ID", "Автор(ы)", "Название", "Год издания", "Жанр/Область",
// "Полка"), their short Russian forms or the English words. The ID column is
// optional and ignored; author, title, year, genre and shelf are required.
// Genres and shelves are matched by name as the program's search folds
// case; with `addMissing` a name the table lacks is appended to it,
// otherwise the row is at fault. Rows whose every field is empty are passed
// over, as spreadsheets leave them.
BookRows ReadBookRows(const CsvTable& csv, const Catalogue& catalogue, bool addMissing);

}  // namespace tomewise
