// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Apply's modes, the panel's values, what `ApplyChange` did, and the year list's bounds.
#pragma once

#include <cstdint>
#include <optional>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/error.h"
#include "store/load_report.h"

namespace tomewise {

// What Apply does, the values of Catalogue::mode.
inline constexpr std::int32_t kModeEdit = 1;
inline constexpr std::int32_t kModeAdd = 2;
inline constexpr std::int32_t kModeDelete = 3;

// The year list of the panel: position p holds the year 1900 + p, up to 2004.
inline constexpr std::int32_t kFirstListedYear = 1900;
inline constexpr std::int32_t kLastListedYear = 2004;

// A drop-down list with no entry picked.
inline constexpr std::int32_t kNonePicked = -1;

// What the active-record panel holds when Apply is pressed: the texts
// already converted to Windows-1251, and the picked position of each
// drop-down list. The genre and shelf lists show the catalogue's tables in
// order, so a position is an index into janrs or polkas and the names are
// taken from there.
struct PanelValues {
    std::string author;
    std::string title;
    std::int32_t yearPosition = kNonePicked;  // year 1900 + position
    std::int32_t genrePosition = kNonePicked;
    std::int32_t shelfPosition = kNonePicked;
    // The window could not convert the author or title to Windows-1251.
    bool hasUnencodableText = false;
};

// What ApplyChange did.
enum class ApplyKind {
    Nothing,  // catalogue.mode asks for no change
    Changed,  // the current book was changed in memory
    Added,    // a book was appended (and saved, unless saveError says otherwise)
    Deleted,  // the current book was deleted (likewise)
    // Refusals, which change nothing:
    NoCurrentBook,          // an edit or delete without a current book
    FieldsEmpty,            // the author or the title is empty
    FieldsHoldSeparator,    // the author or the title holds "$" or a line break
    FieldsUnencodable,      // the window could not convert them to Windows-1251
    GenreOrShelfNotPicked,  // no genre or shelf of the tables is picked
};

struct ApplyResult {
    ApplyKind kind = ApplyKind::Nothing;
    // Why the save after an add or a delete failed, when it did; the change
    // then stays in memory.
    std::optional<Error> saveError;
    bool rewrittenInPlace = false;  // the save rewrote the book file in place
    bool changed = false;           // the catalogue in memory was changed
    bool reloaded = false;          // the files were saved and read back
    LoadReport loadReport;          // what the reload found, when reloaded
};

// The data side of the Apply button for catalogue.mode: kModeEdit changes
// books[curRec] in place, kModeAdd appends a book and saves and reloads,
// kModeDelete deletes books[curRec] and saves and reloads. Refusals change
// nothing; the kind says why (texts/apply_result_text.h words it).
ApplyResult ApplyChange(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files);

}  // namespace tomewise
