// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/error.h"
#include "store/folder_lock.h"

namespace tomewise {

// The folder of one catalogue and what a run has done to its files: whether
// the run has kept its backup of the book file yet, whether the book file
// loaded cleanly, and whether its original bytes still have to be kept
// before the first save. LoadBase and SaveBase keep this state; the window
// also holds the folder's lock here for as long as it runs.
class CatalogueFiles {
  public:
    explicit CatalogueFiles(std::filesystem::path dir = ".");

    [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }
    [[nodiscard]] std::filesystem::path PathOf(const char* fileName) const { return dir_ / fileName; }

    // Takes the folder's lock without waiting and holds it while this
    // object lives: ErrorKind::FolderLocked when another program holds it.
    Expected<void> Lock();
    [[nodiscard]] bool Locked() const { return lock_.has_value(); }

    // Set once the first save of the run has dealt with "bBook.tmw.bak".
    [[nodiscard]] bool BackupTaken() const { return backupTaken_; }
    void NoteBackupTaken() { backupTaken_ = true; }

    // The last load of the book file found nothing wrong in it.
    [[nodiscard]] bool BookFileLoadedClean() const { return bookFileLoadedClean_; }

    // The name under which the next save keeps the original bytes of a
    // damaged book file, never to be replaced; empty when there is nothing
    // to keep.
    [[nodiscard]] const std::string& PendingOriginalCopy() const { return pendingOriginalCopy_; }

    // What a load found in the book file: `clean` when no problem, and
    // `damaged` when a save of what was loaded would not give back its
    // bytes. A damaged file gets a name for its original, unless this run
    // has kept one already.
    void NoteBookFileLoaded(bool clean, bool damaged);
    // The original has been kept under PendingOriginalCopy().
    void NoteOriginalKept();

  private:
    std::filesystem::path dir_;
    std::optional<FolderLock> lock_;
    bool backupTaken_ = false;
    bool bookFileLoadedClean_ = true;
    bool originalKept_ = false;
    std::string pendingOriginalCopy_;
};

// "bBook.tmw.damaged-YYYYMMDD-HHMMSS" for the given local time.
std::string OriginalCopyName(std::time_t when);

}  // namespace tomewise
