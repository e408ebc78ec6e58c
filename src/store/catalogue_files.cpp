// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A catalogue folder's state in a run: its lock, the checks before a save and the kept files' names.
#include "store/catalogue_files.h"

#include <ctime>
#include <string_view>
#include <utility>

#include "platform/file_status.h"
#include "platform/local_time.h"
#include "platform/system_error.h"
#include "store/catalogue_file_names.h"

namespace tomewise {

// Remembers which folder and which book file a run has dealt with, so that a save can tell when
// either was replaced. Lock records the folder's identity, and CheckBeforeSave compares it with
// the folder now at the path, then turns to the book file. Loads and saves both record the book
// file through NoteBookFileWritten, which is what BookFileChangedOutside compares against.
CatalogueFiles::CatalogueFiles(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (dir_.empty()) {
        dir_ = ".";
    }
    // By its path, not by the current folder: a folder deleted and made
    // again is written where the user looks for it.
    std::error_code error;
    // On failure the path stays as given, so a relative one still follows the current folder.
    if (std::filesystem::path absolute = std::filesystem::absolute(dir_, error); !error) {
        dir_ = absolute.lexically_normal();
    }
}

CatalogueFiles CatalogueFiles::WithOtherBookFile(std::filesystem::path dir,
                                                 const std::filesystem::path& bookFile) {
    CatalogueFiles files(std::move(dir));
    std::error_code error;
    files.otherBookFile_ = std::filesystem::absolute(bookFile, error).lexically_normal();
    if (error) {
        files.otherBookFile_ = bookFile;
    }
    files.readOnly_ = true;
    return files;
}

std::filesystem::path CatalogueFiles::PathOf(const char* fileName) const {
    if (!otherBookFile_.empty() && std::string_view(fileName) == kBookFileName) {
        return otherBookFile_;
    }
    return dir_ / fileName;
}

Expected<void> CatalogueFiles::Lock() {
    if (lock_ || readOnly_) {
        return {};
    }
    // Any refusal to write counts: no permission, or a file system mounted
    // read-only.
    auto refused = [](int error) {
        return error == platform::kAccessDenied || error == platform::kReadOnlyFileSystem ||
               error == platform::kNotPermitted;
    };
    if (const int folder = platform::CheckWriteAccess(dir_);
        refused(folder) && refused(platform::CheckWriteAccess(PathOf(kBookFileName)))) {
        readOnly_ = true;
        readOnlyError_ = folder;
        return {};
    }
    Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(dir_);
    if (!lock) {
        return lock.error();
    }
    lock_.emplace(std::move(lock.value()));
    lockedFolder_ = IdentityOf(dir_);
    return {};
}

namespace {

bool SameFolder(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    // A missing identity matches nothing, not even another missing one. Size is left out because a
    // folder's can change as files come and go.
    return a && b && a->device == b->device && a->inode == b->inode;
}

}  // namespace

Expected<void> CatalogueFiles::CheckBeforeSave() {
    if (lock_) {
        const std::optional<FileIdentity> folder = IdentityOf(dir_);
        if (folder && !SameFolder(folder, lockedFolder_)) {
            lock_.reset();
            if (Expected<void> locked = Lock(); !locked) {
                return locked;
            }
        }
    }
    if (!unreadFile_.empty()) {
        return Error{ErrorKind::NotReadAtLoad, unreadFileError_, unreadFile_};
    }
    if (readOnly_ && otherBookFile_.empty()) {
        return Error{ErrorKind::FolderReadOnly, readOnlyError_, {}};
    }
    if (BookFileChangedOutside()) {
        return Error{ErrorKind::ChangedOutside, 0, kBookFileName};
    }
    return {};
}

bool CatalogueFiles::BookFileChangedOutside() {
    if (!bookFileSeen_) {
        return false;
    }
    // Only a regular file is another version; anything else in its place
    // is refused by the save as it stands.
    platform::FileStatus status;
    if (platform::StatusOf(PathOf(kBookFileName), platform::Links::Follow, status) != platform::kNoError ||
        status.kind != platform::FileKind::Regular) {
        return false;
    }
    const FileIdentity& now = status.identity;
    if (knownBookFile_ == now) {
        return false;
    }
    // Touched, perhaps: the same file and size with a new time. Only its
    // bytes tell whether it is another version.
    if (!knownBookFile_ || !knownFingerprint_ || now.device != knownBookFile_->device ||
        now.inode != knownBookFile_->inode || now.size != knownBookFile_->size) {
        return true;
    }
    const std::optional<FileFingerprint> read = FingerprintOf(PathOf(kBookFileName));
    if (!read || read->fingerprint != *knownFingerprint_ || read->identity.device != now.device ||
        read->identity.inode != now.inode || read->identity.size != now.size) {
        return true;
    }
    knownBookFile_ = read->identity;
    return false;
}

void CatalogueFiles::NoteBookFileLoaded(bool clean, bool damaged, const std::optional<FileIdentity>& identity,
                                        const std::optional<std::uint64_t>& fingerprint) {
    NoteBookFileWritten(identity, fingerprint);
    bookFileLoadedClean_ = clean;
    // Every damaged version a run meets is kept once: a second one that
    // another program puts in later gets a copy of its own.
    const bool keptAlready = originalKeptOf_.has_value() && originalKeptOf_ == identity;
    if (!damaged || keptAlready) {
        pendingOriginalCopy_.clear();
        damagedVersion_.reset();
    } else {
        damagedVersion_ = identity;
        if (pendingOriginalCopy_.empty()) {
            pendingOriginalCopy_ = OriginalCopyName(std::time(nullptr));
        }
    }
}

void CatalogueFiles::NoteOriginalKept() {
    originalKeptOf_ = damagedVersion_ ? damagedVersion_ : std::optional<FileIdentity>(FileIdentity{});
    pendingOriginalCopy_.clear();
}

namespace {

std::string StampedName(const char* kind, std::time_t when) {
    const std::tm local = platform::LocalTime(when);
    // With a four-digit year the stamp takes 8 + 1 + 6 = 15 characters and a terminator.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kBookFileName) + kind + stamp;
}

}  // namespace

std::string OriginalCopyName(std::time_t when) { return StampedName(".damaged-", when); }

std::string OtherVersionName(std::time_t when) { return StampedName(".other-", when); }

std::string WindowVersionName(std::time_t when) { return StampedName(".window-", when); }

}  // namespace tomewise
