// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Saving the books: the one policy of what a save keeps (the backup, a
// damaged original, another program's version) and how it writes.
#pragma once

#include <functional>
#include <string>

#include "store/catalogue.h"
#include "store/catalogue_file_names.h"
#include "store/catalogue_files.h"
#include "store/error.h"

namespace tomewise {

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

// What a save does with the books it was given when another program's
// version of the book file stands in the way: keeps them beside it (the
// window's books, which are nowhere else), or leaves the folder as it was
// (a tool's, which the user can make again by running it again).
enum class OutsideVersion { KeepBooksBeside, LeaveFolderAsItWas };

// SaveBase that runs `beforeRename` once the new book file is complete and
// synced and its backup taken, just before it takes the name: an error
// there leaves the book file as it was. Never rewrites in place.
Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files,
                               const std::function<Expected<void>()>& beforeRename,
                               OutsideVersion outside = OutsideVersion::KeepBooksBeside);

}  // namespace tomewise
