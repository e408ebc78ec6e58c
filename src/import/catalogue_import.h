// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/outcome.h"
#include "import/book_rows.h"

namespace tomewise {

struct ImportRequest {
    std::filesystem::path dir = ".";  // the catalogue folder
    std::filesystem::path csv;        // the file to import
    bool addMissing = false;          // append unknown genres and shelves to the tables
    bool dryRun = false;              // check and tell, change nothing
};

// What an import added, or would add.
struct ImportSummary {
    std::vector<cBook> books;             // numbered on from the catalogue's count
    std::vector<std::string> newGenres;   // UTF-8
    std::vector<std::string> newShelves;  // UTF-8
};

// Appends the books of a CSV file to the catalogue of `request.dir`, all or
// nothing: the folder is locked against a window, the catalogue must load
// without a single problem (a save would make a damaged one's losses
// final), and every row must be valid; otherwise the refusal names each
// problem and nothing is written. The tables get their new entries first,
// each keeping a ".bak"; then the books are saved through SaveBase, which
// keeps "bBook.tmw.bak". A dry run reads and checks the same and writes
// nothing.
Outcome<ImportSummary> ImportCsv(const ImportRequest& request);

}  // namespace tomewise
