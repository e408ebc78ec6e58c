// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-merge is asked to do and what it says, and `MergeCatalogues`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "merge/catalogue_compare.h"

namespace tomewise {

struct MergeRequest {
    std::filesystem::path dir = ".";  // the catalogue folder
    std::filesystem::path other;      // another book file, or a folder that holds one
    TakeRules rules;
};

// What a run said and how it ends.
struct MergeReport {
    std::string out;               // the differences and what was taken (UTF-8)
    std::vector<std::string> err;  // problems, refusals and notices, one a line (UTF-8)
    int status = 0;                // the program's exit status
};

// Compares the catalogue of `request.dir` with the books of
// `request.other`, and takes the other's new or changed books when asked.
//
// The other file is read with the tables of its own folder when that
// folder holds any (a copy from another computer), and otherwise with the
// catalogue's (a side file beside it). What either side's load finds wrong
// is named; the comparison is still shown, but nothing is taken from, or
// into, a side that loaded with problems.
//
// Taking is all or nothing: the folder is locked against a window, the
// books, and the tables when they gain a genre or shelf, are saved together
// through SaveBooksWithNewEntries, which keeps "bBook.tmw.bak"; a refusal
// or a failure leaves every file as it was. No book is ever removed.
//
// Status: 0 when done (or nothing to take), 1 when refused, failed or a
// side loaded with problems (the folder then unchanged), 2 when the other
// file is the catalogue's own.
MergeReport MergeCatalogues(const MergeRequest& request);

// The differences as the report shows them (UTF-8, one book a line).
std::string DescribeDifference(const Catalogue& here, const Catalogue& there,
                               const CatalogueDifference& difference);

}  // namespace tomewise
