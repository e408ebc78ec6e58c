// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/data_files.h"
#include "store/error.h"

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

struct ApplyResult {
    std::string message;  // status-line message (UTF-8)
    // Why the save failed, when it did: the message then ends before the
    // reason, which the window words.
    std::optional<Error> saveError;
    bool changed = false;   // the catalogue in memory was changed
    bool reloaded = false;  // the files were saved and read back
    LoadReport loadReport;  // what the reload found, when reloaded
};

// The data side of the Apply button for catalogue.mode: kModeEdit changes
// books[curRec] in place, kModeAdd appends a book and saves and reloads,
// kModeDelete deletes books[curRec] and saves and reloads. Refusals change
// nothing and say why in the message.
ApplyResult ApplyChange(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files);

}  // namespace tomewise
