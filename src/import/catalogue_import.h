// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What an import is asked to do and what it added, and `ImportCsv`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/outcome.h"
#include "import/book_rows.h"
#include "import/book_sources.h"
#include "import/csv_encoding.h"

namespace tomewise {

struct ImportRequest {
    std::filesystem::path dir = ".";      // the catalogue folder
    std::filesystem::path csv;            // the file to import
    bool addMissing = false;              // append unknown genres and shelves to the tables
    bool dryRun = false;                  // check and tell, change nothing
    bool strict = false;                  // refuse unknown columns
    bool skipExisting = false;            // leave out books the catalogue already holds
    bool keepIds = false;                 // keep the ID column's numbers as the file gives them
    std::optional<CsvEncoding> encoding;  // none: told from the bytes
    std::optional<BookSource> from;       // none: told from the file's content
    std::string genre;                    // for books whose source gives none; empty: the first genre (UTF-8)
    std::string shelf;                    // for books whose source gives none; empty: the first shelf (UTF-8)
};

// What an import added, or would add.
struct ImportSummary {
    std::size_t added = 0;     // books added (or that would be)
    std::int32_t firstId = 0;  // the numbers of the first and the last of them
    std::int32_t lastId = 0;
    std::vector<cBook> books;             // with a dry run: the books, numbered as they would be
    std::vector<std::string> newGenres;   // UTF-8
    std::vector<std::string> newShelves;  // UTF-8
    std::size_t existing = 0;             // rows equal to a book already in the catalogue
    bool existingSkipped = false;         // and left out
    std::size_t keptIds = 0;              // books that kept the file's number
    CsvEncoding encoding = CsvEncoding::Utf8;
    BookSource source = BookSource::Tomewise;
    std::string leftBehind;                   // DescribeLeftBehind, empty when nothing was
    std::vector<std::string> transliterated;  // the first 100 books changed, see RowTally
    std::size_t transliteratedCount = 0;
    std::vector<std::string> warnings;  // Russian (UTF-8), for standard error
};

// Appends the books of a CSV file (this program's own, or another program's
// export told by its header or named by `from`, see CsvSourceRows) to the catalogue of `request.dir`, all or
// nothing: the folder is locked against a window, the catalogue must load
// without a single problem (a save would make a damaged one's losses
// final), and every row must be valid; otherwise the refusal names each
// problem (at most 100 row problems, then how many more) and nothing is
// written. The rows are read one at a time straight into the catalogue's
// list, so a large file costs its own bytes and the books it brings. The tables get their new entries first,
// each keeping a ".bak"; then the books are saved through SaveBase, which
// keeps "bBook.tmw.bak". A dry run reads and checks the same and writes
// nothing.
Outcome<ImportSummary> ImportCsv(const ImportRequest& request);

}  // namespace tomewise
