// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Editing a folder's genre and shelf tables, positions never moved, and making a new catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/outcome.h"
#include "catalogue/table_file.h"
#include "platform/file_status.h"
#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/error.h"

namespace tomewise {

// Editing the genre and shelf tables of a catalogue folder. Positions never
// move and nothing is removed: books refer to genres and shelves by their
// position, so a removal or a reordering would change the books after it.
// The caller holds the folder's lock (FolderLock) while it changes files.

// A table file as read from the folder.
struct StoredTable {
    TableKind kind = TableKind::Genres;
    std::vector<TableEntry> entries;
    std::string bytes;  // the file as it was, for its backup
    platform::FileMode mode = 0644;
};

// Reads one table, refusing a file that is missing, not a regular file,
// unreadable or damaged (every damaged line is named; one not in Windows-1251
// is damaged too, so that no new name makes a mixture). A damaged table is
// never repaired: the refusal says so.
Outcome<StoredTable> ReadTable(const std::filesystem::path& dir, TableKind kind);

// Replaces the table's file with `entries`: its previous contents go to
// "<file>.bak" (never through a link there), and both files keep the
// table's permissions. Both are made complete before either is renamed, so
// a failure leaves the backup as it was too. A table the user may not write
// is refused.
Outcome<void> ReplaceTable(const std::filesystem::path& dir, const StoredTable& before,
                           const std::vector<TableEntry>& entries);

// Saves the books of `catalogue` together with the genres and shelves they
// add (Windows-1251 names, appended in order), all or nothing: both tables,
// their backups and the book file are complete and synced before the first
// of them is renamed, so that any failure before leaves the folder as it
// was, byte for byte. The tables are renamed just before the book file; a
// crash between can leave new table entries that no book uses yet.
Outcome<void> SaveBooksWithNewEntries(const Catalogue& catalogue, CatalogueFiles& files,
                                      const std::vector<std::string>& newGenres,
                                      const std::vector<std::string>& newShelves);

// The Windows-1251 name for a new or renamed entry of `table`, from UTF-8:
// refused when it is empty, holds "$", a line break or a control character,
// a character outside Windows-1251, is longer than a field keeps, or equals
// (as the program's search folds case) the name of another entry. The name
// is taken without surrounding spaces; one of nothing visible is refused.
// `renamed` is the position being renamed, or -1.
Outcome<std::string> CheckEntryName(const StoredTable& table, std::string_view utf8,
                                    std::int64_t renamed = -1);

// The entry appended at position `entries.size()`: numbered by its position.
TableEntry NewEntry(std::size_t position, std::string name);

// tomewise-tables add: appends NAME, giving back its position.
Outcome<std::size_t> AddEntry(const std::filesystem::path& dir, TableKind kind, std::string_view utf8Name);

// tomewise-tables rename: gives the entry at `position` a new name. A
// position outside the table is named in the refusal as `positionAsGiven`
// when that is not empty.
Outcome<void> RenameEntry(const std::filesystem::path& dir, TableKind kind, std::int64_t position,
                          std::string_view utf8Name, std::string_view positionAsGiven = {});

// The name without the spaces, tabs and no-break spaces around it: what is
// compared and stored.
std::string TrimName(std::string_view utf8);

// The names a new catalogue starts with (UTF-8).
const std::vector<std::string>& StarterNames(TableKind kind);

// tomewise-tables init: a new catalogue in `dir` (made when missing) with no
// books and the starter tables. Refused when the folder holds any of the
// three files: all three are a catalogue already, one or two are a damaged
// one, and neither is ever completed.
Outcome<void> InitCatalogue(const std::filesystem::path& dir);

// The folder as messages name it: by its full path, "." included.
std::string FullPath(const std::filesystem::path& dir);

// An error about a folder itself (its lock, its being there) naming the
// folder by its full path: the one in `error.file`, else `dir`.
Error NamingFolder(Error error, const std::filesystem::path& dir);

// Whether nothing can be written in `dir`: no rights, a read-only disk or
// share. No window can save there either, so a lock is not missed.
bool FolderRefusesWrites(const std::filesystem::path& dir);

}  // namespace tomewise
