// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The file layer: reading, replace checks, identities, `StagedFile` and the copies kept beside a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/file_status.h"
#include "platform/system_error.h"
#include "store/content_fingerprint.h"
#include "store/error.h"

namespace tomewise {

// Opens `path` for reading without ever blocking (a FIFO does not wait for
// a writer) and keeps it only when it is a regular file. A directory gives
// EISDIR; a FIFO, a device or a socket ErrorKind::NotRegularFile. `name` is
// the file's name in the error.
Expected<platform::File> OpenRegularFileForReading(const std::filesystem::path& path,
                                                   const std::string& name);

// The whole contents of one regular file.
Expected<std::string> ReadWholeFile(const std::filesystem::path& path);

// The file a save must replace: a symbolic link is written through, so that
// the file it points to gets the new bytes and the link stays. A link that
// points nowhere is replaced itself.
std::filesystem::path FileBehindLinks(const std::filesystem::path& target);

// Refuses, as `name`, a path (links followed) that exists and is not a
// regular file: a directory gives EISDIR, anything else
// ErrorKind::NotRegularFile. A path that does not exist passes.
Expected<void> CheckReplaceable(const std::filesystem::path& path, const std::string& name);

// Which file stands under a name: a file replaced by another program, or
// changed in place, gets another identity.
using FileIdentity = platform::FileIdentity;

// The identity of the file at `path` (links followed); none when nothing is
// there.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// The identity and the fingerprint (store/content_fingerprint.h) of the
// bytes of the regular file at `path`, read whole, both of the one open
// file; none when it cannot be read to its end or changes while it is read.
struct FileFingerprint {
    FileIdentity identity;
    std::uint64_t fingerprint = 0;
};
std::optional<FileFingerprint> FingerprintOf(const std::filesystem::path& path);

// Syncs the directory entry of a rename or a link, as `name`'s
// ErrorKind::FolderNotSynced when it fails.
Expected<void> SyncDirectory(const std::filesystem::path& dir, const std::string& name);

// Makes the folder `dir` and any missing folders above it, syncing the
// folder above each one made, so that a crash after the return cannot lose
// them. A folder that is there already passes.
Expected<void> MakeFoldersDurably(const std::filesystem::path& dir);

// Replaces `target` with `bytes` so that it is either wholly the old file or
// wholly the new one: the bytes go to a fresh temporary file beside it, are
// synced, and the temporary file is renamed over the target; then the
// directory is synced. Temporary files of the target that killed saves left
// behind are removed first. A target that is a symbolic link is written
// through: the file it points to is replaced and the link stays; a target
// that is not a regular file is never replaced. Errors name the target by
// its file name. After a failure the temporary file is gone and the target
// is as it was, except for ErrorKind::FolderNotSynced: then the new file is
// in place but may not survive a crash.
Expected<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                   platform::FileMode mode);

// What a staged file's taking its name did.
struct Replaced {
    // The new file's identity, as it took the name, and the fingerprint of
    // the bytes appended to it.
    std::optional<FileIdentity> written;
    std::optional<std::uint64_t> fingerprint;
    // Where another program's version, found under the name at the very
    // moment of the rename, was kept; empty when none was found.
    std::string otherVersionKeptAs;
    // The new file is in place, but its folder could not be synced, so it
    // may not survive a crash (ErrorKind::FolderNotSynced).
    std::optional<Error> notDurable;
    [[nodiscard]] Expected<void> Durable() const {
        return notDurable ? Expected<void>{*notDurable} : Expected<void>{};
    }
};

// The file a replacing rename means to displace. Another file found there
// at the rename (a version another program put in at the last moment) is
// not dropped: it is kept under `keepOtherAs` (with "-2", "-3" ... behind
// when taken), a name nothing replaces.
struct ExpectedOccupant {
    FileIdentity identity;
    std::filesystem::path keepOtherAs;
};

// Whether a staged file replaces a link under its name as a name
// (SideFile) or the file the link points to (CatalogueFile).
enum class LinkTarget { CatalogueFile, SideFile };

// New bytes of one file, written and synced in a temporary file beside it,
// that take the file's name only on Commit. Several files can so be made
// ready before any of them changes; a staged file never committed is
// removed when it goes, and the folder is as it was. Temporary files of the
// target that killed saves left behind are removed when one is begun.
// Errors name the target by its file name.
class StagedFile {
  public:
    // A fresh temporary file for `target`, to Append the bytes to and Seal.
    // A target that is not a regular file is refused.
    static Expected<StagedFile> Begin(const std::filesystem::path& target, platform::FileMode mode,
                                      LinkTarget links);
    // Begin, Append(bytes) and Seal at once.
    static Expected<StagedFile> Stage(const std::filesystem::path& target, std::string_view bytes,
                                      platform::FileMode mode, LinkTarget links);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Writes the next piece; a failure discards the staged file.
    Expected<void> Append(std::string_view piece);
    // Syncs and closes the bytes; a failure discards the staged file.
    Expected<void> Seal();
    // Renames the sealed bytes over the target and syncs its folder. With
    // `occupant`, another file found under the name is kept, never
    // dropped; when it has nowhere to go it is put back and the commit
    // fails with ErrorKind::ChangedOutside.
    Expected<Replaced> Commit(const std::optional<ExpectedOccupant>& occupant = std::nullopt);
    // Takes the name only when nothing is under it (EEXIST otherwise,
    // and the bytes stay staged).
    Expected<Replaced> CommitAsNew();

  private:
    friend Expected<std::string> KeepUnderNewName(const std::filesystem::path& path, std::string_view bytes,
                                                  platform::FileMode mode);
    StagedFile(std::filesystem::path file, std::string name);
    // The temporary file for `file`, without looking at what is there.
    static Expected<StagedFile> Create(const std::filesystem::path& file, const std::string& name,
                                       platform::FileMode mode);
    Expected<Replaced> TakeName(bool replace, const std::optional<ExpectedOccupant>& occupant);
    void Discard();
    std::filesystem::path file_;       // the file the rename replaces
    std::filesystem::path temporary_;  // where the new bytes wait
    std::string name_;                 // the target's name, for errors
    platform::File temporaryFile_;     // open until sealed
    platform::File inUseMark_;         // keeps the temporary marked as in use
    std::int64_t written_ = 0;
    std::int64_t handedOver_ = 0;  // bytes whose writeback has been started
    bool sealed_ = false;
    std::optional<FileIdentity> identity_;
    ContentFingerprint fingerprint_;  // of every byte appended
};

// The `attempt`th name tried for a copy that never replaces anything:
// `name` itself, then `name` with "-2", "-3" ... behind.
std::filesystem::path NumberedName(const std::filesystem::path& name, int attempt);

// Tries `take(name)`, then `take` of `name` with "-2", "-3" ... behind, for
// as long as it fails because something stands under the name (EEXIST), at
// most 100 names: the name it took, or the first other failure (the last
// EEXIST after 100).
template <typename Take>
Expected<std::filesystem::path> TakeFirstFreeName(const std::filesystem::path& name, Take&& take) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path tried = NumberedName(name, attempt);
        const Expected<void> taken = take(tried);
        if (taken) {
            return tried;
        }
        if (taken.error().kind != ErrorKind::System || taken.error().errnum != platform::kExists ||
            attempt == 100) {
            return taken.error();
        }
    }
}

// Keeps `bytes` beside a catalogue file under `path`, or under `path` with
// "-2", "-3" ... behind when that name is taken by anything at all (a file,
// a link, a folder): never replaces, follows or opens what is there. Gives
// the file name the bytes went to, once they are synced there.
Expected<std::string> KeepUnderNewName(const std::filesystem::path& path, std::string_view bytes,
                                       platform::FileMode mode);

// Rewrites the regular file `target` (links followed) in place, for a folder
// where no new file can be made: the bytes, made in full before, go in with
// one write from the start, the file is cut to their length and synced. Not
// atomic: a crash half-way leaves a mixture of old and new bytes.
Expected<void> RewriteInPlace(const std::filesystem::path& target, std::string_view bytes);

// Gives the file `existing` a second name `copy` in the same folder, or, where
// the file system has no hard links or the file is read-only (a second name
// would share its mode), writes a copy of its bytes there; the copy keeps
// the file's permissions. With `replace` an earlier `copy` is
// replaced atomically; without it an existing `copy` is never touched and
// gives EEXIST. Errors name `copy` by its file name.
//
// A new name is made durable by syncing the folder. `FolderSync::ByNextWrite`
// leaves that to the atomic write that follows in the same folder, whose
// sync of the folder covers the name as well: a crash before it leaves at
// worst the old name, never a file without its bytes.
enum class FolderSync { Now, ByNextWrite };
Expected<void> KeepCopy(const std::filesystem::path& existing, const std::filesystem::path& copy,
                        bool replace, FolderSync sync = FolderSync::Now);

}  // namespace tomewise
