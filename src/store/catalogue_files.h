// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder of one catalogue and what a run has done to its files: lock, backup, damage, versions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "store/error.h"
#include "store/file_io.h"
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

    // The tables of `dir` with the books of another file in place of its
    // "bBook.tmw" (a kept version, a copy from elsewhere): for reading only,
    // never to be saved through.
    static CatalogueFiles WithOtherBookFile(std::filesystem::path dir, const std::filesystem::path& bookFile);

    [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }
    [[nodiscard]] std::filesystem::path PathOf(const char* fileName) const;

    // Takes the folder's lock without waiting and holds it while this
    // object lives: ErrorKind::FolderLocked when another program holds it.
    // A folder this user can write neither into nor the book file of is
    // opened read-only instead: no lock is taken, so that the programs of
    // those who can write are not kept out.
    // A folder on a file system mounted read-only is opened so as well.
    Expected<void> Lock();
    // Nothing of this catalogue is to be saved: the folder may not be
    // written (ReadOnlyFolder), or a file of it that is there could not be
    // read (UnreadFile()), which a save would replace by the less that was
    // read of it.
    [[nodiscard]] bool ReadOnly() const { return readOnly_ || !unreadFile_.empty(); }
    [[nodiscard]] bool ReadOnlyFolder() const { return readOnly_; }
    // The file the last load could not read (empty when it read them all),
    // and why (platform/system_error.h).
    [[nodiscard]] const std::string& UnreadFile() const { return unreadFile_; }
    [[nodiscard]] int UnreadFileError() const { return unreadFileError_; }
    void NoteUnreadFile(std::string file, int errnum) {
        unreadFile_ = std::move(file);
        unreadFileError_ = errnum;
    }
    // The lock was taken, but the file system has no lock that works there.
    [[nodiscard]] bool LockUnavailable() const { return lock_ && !lock_->Held(); }

    // Before a save: a folder deleted and made again under the same path
    // since the lock was taken gets the lock anew, and a book file that
    // another program has put in or changed since this run loaded or last
    // saved it gives ErrorKind::ChangedOutside. A book file that is gone
    // is no other version and may be written again. A catalogue whose last
    // load could not read one of its files gives ErrorKind::NotReadAtLoad,
    // and one opened read-only for its folder ErrorKind::FolderReadOnly.
    Expected<void> CheckBeforeSave();
    // Whether the book file is no longer the one this run loaded or last
    // saved. A change of its time alone (the same file, the same size) is
    // no change when its bytes are still the ones this run read or wrote:
    // that file is the known one from then on.
    [[nodiscard]] bool BookFileChangedOutside();
    // The identity this run knows the book file by: none when it has not
    // loaded or saved it yet, or when there was no book file.
    [[nodiscard]] const std::optional<FileIdentity>& KnownBookFile() const { return knownBookFile_; }
    // Where the last save that met another program's version kept the books
    // it was given instead; empty when none did.
    [[nodiscard]] const std::string& KeptVersion() const { return keptVersion_; }
    void NoteVersionKept(std::string name) { keptVersion_ = std::move(name); }
    // Where the last save kept a version of the book file that another
    // program put in at the very moment of the save; empty when none came.
    [[nodiscard]] const std::string& OtherVersionKept() const { return otherVersionKept_; }
    void NoteOtherVersionKept(std::string name) { otherVersionKept_ = std::move(name); }
    // The book file now is the one this run wrote, with the fingerprint
    // of its bytes (store/content_fingerprint.h) when known.
    void NoteBookFileWritten(const std::optional<FileIdentity>& identity,
                             const std::optional<std::uint64_t>& fingerprint = std::nullopt) {
        knownBookFile_ = identity;
        knownFingerprint_ = fingerprint;
        bookFileSeen_ = true;
    }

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
    // bytes; `identity` is the file that was read (none when none could be
    // opened). A damaged file gets a name for its original, unless this run
    // has kept this very version already.
    // `fingerprint` is that of its bytes, when it was read to its end.
    void NoteBookFileLoaded(bool clean, bool damaged, const std::optional<FileIdentity>& identity,
                            const std::optional<std::uint64_t>& fingerprint = std::nullopt);
    // The original has been kept under PendingOriginalCopy().
    void NoteOriginalKept();

  private:
    std::filesystem::path dir_;
    std::filesystem::path otherBookFile_;  // read in place of the folder's book file when set
    std::optional<FolderLock> lock_;
    std::optional<FileIdentity> lockedFolder_;
    std::optional<FileIdentity> knownBookFile_;
    std::optional<std::uint64_t> knownFingerprint_;
    bool bookFileSeen_ = false;
    std::string keptVersion_;
    std::string otherVersionKept_;
    bool readOnly_ = false;
    int readOnlyError_ = 0;  // why the folder refused to be written, when it did
    bool backupTaken_ = false;
    bool bookFileLoadedClean_ = true;
    // The damaged version whose original this run has kept, if any.
    std::optional<FileIdentity> originalKeptOf_;
    std::optional<FileIdentity> damagedVersion_;
    std::string unreadFile_;
    int unreadFileError_ = 0;
    std::string pendingOriginalCopy_;
};

// "bBook.tmw.damaged-YYYYMMDD-HHMMSS" for the given local time.
std::string OriginalCopyName(std::time_t when);

// "bBook.tmw.other-YYYYMMDD-HHMMSS": where a version of the book file that
// another program put in at the very moment of a save is kept.
std::string OtherVersionName(std::time_t when);

// "bBook.tmw.window-YYYYMMDD-HHMMSS": where the books a program held are
// kept when another program's version of the book file stands in the way.
std::string WindowVersionName(std::time_t when);

}  // namespace tomewise
