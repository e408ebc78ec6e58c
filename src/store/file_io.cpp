// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The file layer under the save: reading whole files, staged files committed by rename, side copies.
//
// Its divisions, in order:
//   names: the numbered names of side copies, a save's temporary names, leftovers removed.
//   reading: a regular file opened without blocking, read whole, its identity and fingerprint.
//   checks: the file behind links, whether a path may be replaced, folders synced and made.
//   WriteFileAtomically: a file replaced whole through a staged file.
//   StagedFile: begun, appended to, sealed and committed, saying what its rename did.
//   side copies: KeepUnderNewName, RewriteInPlace and KeepCopy.
#include "store/file_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "platform/file_names.h"
#include "platform/system_error.h"
#include "platform/temporary_files.h"

namespace tomewise {

std::filesystem::path NumberedName(const std::filesystem::path& name, int attempt) {
    if (attempt <= 1) {
        return name;
    }
    std::filesystem::path numbered = name;
    numbered += "-";
    numbered += std::to_string(attempt);
    return numbered;
}

namespace {

// A save writes to "<target>.saving-XXXXXX", six letters or digits in place
// of the X: a name no one gives a file of their own, so that the leftovers of
// killed saves can be told from the user's files.
constexpr std::string_view kTemporaryInfix = ".saving-";
constexpr std::size_t kTemporarySuffix = 6;

bool IsTemporaryName(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + std::string(kTemporaryInfix);
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// A fresh temporary name of `target`, not yet taken by any file.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::string name = target.filename().string() + std::string(kTemporaryInfix);
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) {
        name += kLetters[random() % kLetters.size()];
    }
    return target.parent_path() / name;
}

// Removes the temporary files that saves of `target` killed half-way left
// behind. A save marks its temporary file as in use until the file is
// renamed, so one without the mark belongs to no running save.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryName(entry->path().filename().string(), targetName)) {
            continue;
        }
        if (const platform::File claimed = platform::ClaimIfAbandoned(entry->path()); claimed.IsOpen()) {
            platform::RemoveFile(entry->path());
        }
    }
}

// Moves `from` to `to`; without `replace`, only when `to` does not exist.
int MoveInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    return replace ? platform::Rename(from, to) : platform::RenameNoReplace(from, to);
}

// Keeps the file now under `displaced` as `keepAs`, or `keepAs` with a
// number behind it when that is taken; never replaces anything.
std::string KeepDisplaced(const std::filesystem::path& displaced, const std::filesystem::path& keepAs) {
    const Expected<std::filesystem::path> kept =
        TakeFirstFreeName(keepAs, [&displaced](const std::filesystem::path& name) -> Expected<void> {
            if (const int moved = MoveInto(displaced, name, /*replace=*/false); moved != platform::kNoError) {
                return Error{ErrorKind::System, moved, name.filename().string()};
            }
            return {};
        });
    return kept ? kept.value().filename().string() : std::string();
}

// Refuses, as `name`, a side file's name that holds a directory; anything
// else under it (a link, a FIFO) is replaced as a name.
Expected<void> CheckSideName(const std::filesystem::path& path, const std::string& name) {
    platform::FileStatus status;
    if (const int error = platform::StatusOf(path, platform::Links::DoNotFollow, status);
        error != platform::kNoError) {
        return error == platform::kNoEntry ? Expected<void>{}
                                           : Expected<void>{Error{ErrorKind::System, error, name}};
    }
    if (status.kind == platform::FileKind::Directory) {
        return Error{ErrorKind::System, platform::kIsDirectory, name};
    }
    return {};
}

}  // namespace

Expected<platform::File> OpenRegularFileForReading(const std::filesystem::path& path,
                                                   const std::string& name) {
    platform::File file;
    if (const int error = platform::OpenForReading(path, platform::Links::Follow, file);
        error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    platform::FileStatus status;
    if (const int error = file.Status(status); error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    if (status.kind != platform::FileKind::Regular) {
        file.Close();
        if (status.kind == platform::FileKind::Directory) {
            return Error{ErrorKind::System, platform::kIsDirectory, name};
        }
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    return file;
}

std::optional<FileFingerprint> FingerprintOf(const std::filesystem::path& path) {
    Expected<platform::File> opened = OpenRegularFileForReading(path, path.filename().string());
    if (!opened) {
        return std::nullopt;
    }
    platform::File& file = opened.value();
    platform::FileStatus before;
    if (file.Status(before) != platform::kNoError) {
        return std::nullopt;
    }
    file.AdviseSequentialReading();
    ContentFingerprint fingerprint;
    std::string block(std::size_t{1} << 16, '\0');
    for (;;) {
        const platform::ReadResult got = file.Read(block.data(), block.size());
        if (got.error != platform::kNoError) {
            return std::nullopt;
        }
        if (got.bytes == 0) {
            break;
        }
        fingerprint.Feed(std::string_view(block.data(), got.bytes));
    }
    platform::FileStatus after;
    if (file.Status(after) != platform::kNoError || after.identity != before.identity) {
        return std::nullopt;
    }
    return FileFingerprint{before.identity, fingerprint.Value()};
}

Expected<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    Expected<platform::File> opened = OpenRegularFileForReading(path, name);
    if (!opened) {
        return opened.error();
    }
    platform::File& file = opened.value();
    // Read straight into one block of the file's size and one byte more, for
    // the read that meets the end; a file that grows meanwhile still reads to
    // its end.
    std::size_t room = std::size_t{1} << 16;
    if (platform::FileStatus status; file.Status(status) == platform::kNoError && status.identity.size > 0) {
        room = static_cast<std::size_t>(status.identity.size) + 1;
    }
    std::string bytes(room, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const platform::ReadResult got = file.Read(bytes.data() + filled, bytes.size() - filled);
        if (got.error != platform::kNoError) {
            return Error{ErrorKind::System, got.error, name};
        }
        if (got.bytes == 0) {
            break;
        }
        filled += got.bytes;
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    platform::FileStatus status;
    if (platform::StatusOf(path, platform::Links::Follow, status) != platform::kNoError) {
        return std::nullopt;
    }
    return status.identity;
}

std::filesystem::path FileBehindLinks(const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) {
        return target;
    }
    std::filesystem::path resolved = std::filesystem::canonical(target, error);
    return error ? target : resolved;
}

Expected<void> CheckReplaceable(const std::filesystem::path& path, const std::string& name) {
    platform::FileStatus status;
    if (const int error = platform::StatusOf(path, platform::Links::Follow, status);
        error != platform::kNoError) {
        if (error == platform::kNoEntry) {
            return {};
        }
        return Error{ErrorKind::System, error, name};
    }
    if (status.kind == platform::FileKind::Directory) {
        return Error{ErrorKind::System, platform::kIsDirectory, name};
    }
    if (status.kind != platform::FileKind::Regular) {
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    return {};
}

Expected<void> SyncDirectory(const std::filesystem::path& dir, const std::string& name) {
    if (const int error = platform::SyncDirectory(dir.empty() ? std::filesystem::path(".") : dir);
        error != platform::kNoError) {
        return Error{ErrorKind::FolderNotSynced, error, name};
    }
    return {};
}

Expected<void> MakeFoldersDurably(const std::filesystem::path& dir) {
    const std::filesystem::path folder = dir.lexically_normal();
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        if (platform::FileStatus status;
            platform::StatusOf(at, platform::Links::Follow, status) == platform::kNoError) {
            break;
        }
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    // From the outermost folder missing inwards.
    std::reverse(missing.begin(), missing.end());
    for (const std::filesystem::path& made : missing) {
        if (made.filename().empty()) {
            continue;  // the trailing separator of "a/b/"
        }
        if (const int error = platform::MakeDirectory(made);
            error != platform::kNoError && error != platform::kExists) {
            return Error{ErrorKind::System, error, made.string()};
        }
        if (Expected<void> synced = SyncDirectory(made.parent_path(), made.string()); !synced) {
            return synced;
        }
    }
    return {};
}

Expected<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                   platform::FileMode mode) {
    Expected<StagedFile> staged = StagedFile::Stage(target, bytes, mode, LinkTarget::CatalogueFile);
    if (!staged) {
        return staged.error();
    }
    Expected<Replaced> replaced = staged.value().Commit();
    if (!replaced) {
        return replaced.error();
    }
    return replaced.value().Durable();
}

Expected<StagedFile> StagedFile::Begin(const std::filesystem::path& target, platform::FileMode mode,
                                       LinkTarget links) {
    const std::string name = target.filename().string();
    const std::filesystem::path file = links == LinkTarget::CatalogueFile ? FileBehindLinks(target) : target;
    Expected<void> replaceable =
        links == LinkTarget::CatalogueFile ? CheckReplaceable(file, name) : CheckSideName(file, name);
    if (!replaceable) {
        return replaceable.error();
    }
    return Create(file, name, mode);
}

Expected<StagedFile> StagedFile::Create(const std::filesystem::path& file, const std::string& name,
                                        platform::FileMode mode) {
    RemoveAbandonedTemporaries(file);
    StagedFile staged(file, name);
    if (const int error = platform::CreateUniqueFile(std::filesystem::path(file) += kTemporaryInfix,
                                                     staged.temporaryFile_, staged.temporary_);
        error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    // The mark tells later saves that this temporary file is in use, past
    // its close until the rename is done.
    staged.inUseMark_ = platform::MarkInUse(staged.temporaryFile_);
    if (const int error = staged.temporaryFile_.SetPermissions(mode); error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    return staged;
}

Expected<StagedFile> StagedFile::Stage(const std::filesystem::path& target, std::string_view bytes,
                                       platform::FileMode mode, LinkTarget links) {
    Expected<StagedFile> staged = Begin(target, mode, links);
    if (!staged) {
        return staged;
    }
    if (Expected<void> written = staged.value().Append(bytes); !written) {
        return written.error();
    }
    if (Expected<void> sealed = staged.value().Seal(); !sealed) {
        return sealed.error();
    }
    return staged;
}

StagedFile::StagedFile(std::filesystem::path file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_)),
      temporaryFile_(std::move(other.temporaryFile_)),
      inUseMark_(std::move(other.inUseMark_)),
      written_(other.written_),
      handedOver_(other.handedOver_),
      sealed_(other.sealed_),
      identity_(other.identity_),
      fingerprint_(other.fingerprint_) {
    other.temporary_.clear();
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
    temporaryFile_.Close();
    if (!temporary_.empty()) {
        platform::RemoveFile(temporary_);
        temporary_.clear();
    }
    inUseMark_.Close();
}

Expected<void> StagedFile::Append(std::string_view piece) {
    if (sealed_ || !temporaryFile_.IsOpen()) {
        return Error{ErrorKind::System, platform::kBadHandle, name_};
    }
    if (const int error = temporaryFile_.WriteAll(piece); error != platform::kNoError) {
        Discard();
        return Error{ErrorKind::System, error, name_};
    }
    // Writeback of what is written starts every few megabytes, so that the
    // disk works while the rest is made and the sync at the end waits only
    // for the last stretch. Only a hint: the sync still decides.
    constexpr std::int64_t kWritebackStretch = std::int64_t{8} << 20;
    fingerprint_.Feed(piece);
    written_ += static_cast<std::int64_t>(piece.size());
    if (written_ - handedOver_ >= kWritebackStretch) {
        temporaryFile_.StartWriteback(handedOver_, written_ - handedOver_);
        handedOver_ = written_;
    }
    return {};
}

Expected<void> StagedFile::Seal() {
    if (sealed_) {
        return {};
    }
    if (!temporaryFile_.IsOpen()) {
        return Error{ErrorKind::System, platform::kBadHandle, name_};
    }
    if (const int error = temporaryFile_.Sync(); error != platform::kNoError) {
        Discard();
        return Error{ErrorKind::System, error, name_};
    }
    if (platform::FileStatus status; temporaryFile_.Status(status) == platform::kNoError) {
        identity_ = status.identity;
    }
    if (const int error = temporaryFile_.Close(); error != platform::kNoError) {
        Discard();
        return Error{ErrorKind::System, error, name_};
    }
    sealed_ = true;
    return {};
}

Expected<Replaced> StagedFile::TakeName(bool replace, const std::optional<ExpectedOccupant>& occupant) {
    if (temporary_.empty() || !sealed_) {
        return Error{ErrorKind::System, platform::kNoEntry, name_};
    }
    Replaced replaced;
    platform::Replacement replacement;
    if (replace && occupant) {
        // Swapping the two names leaves the displaced file under the
        // temporary name, where it can be looked at before it goes.
        replacement = platform::ReplaceKeepingDisplaced(temporary_, file_);
    } else {
        replacement.error = MoveInto(temporary_, file_, replace);
    }
    if (replacement.exchanged) {
        const bool same = IdentityOf(temporary_) == occupant->identity;
        if (!same && !occupant->keepOtherAs.empty()) {
            std::string kept = KeepDisplaced(temporary_, occupant->keepOtherAs);
            if (kept.empty()) {
                // The other program's version has no name of its own to go
                // to: it goes back where it was, and this save is undone.
                if (platform::ExchangeNames(temporary_, file_) == platform::kNoError) {
                    Discard();
                    return Error{ErrorKind::ChangedOutside, 0, name_};
                }
                // Not even that: it stays under the temporary name, which is
                // reported as where it was kept, rather than being deleted.
                kept = temporary_.filename().string();
                temporary_.clear();
            }
            replaced.otherVersionKeptAs = std::move(kept);
        }
        Discard();
    } else if (replacement.error != platform::kNoError) {
        // A name taken is no failure of the bytes: they stay staged for
        // another name.
        if (replace || replacement.error != platform::kExists) {
            Discard();
        }
        return Error{ErrorKind::System, replacement.error, name_};
    } else {
        temporary_.clear();
        inUseMark_.Close();
    }
    replaced.written = identity_;
    replaced.fingerprint = fingerprint_.Value();
    // The new file is in place now. A failed sync of its directory means it
    // may not survive a crash, so it is reported all the same.
    if (Expected<void> synced = SyncDirectory(file_.parent_path(), name_); !synced) {
        replaced.notDurable = synced.error();
    }
    return replaced;
}

Expected<Replaced> StagedFile::Commit(const std::optional<ExpectedOccupant>& occupant) {
    return TakeName(/*replace=*/true, occupant);
}

Expected<Replaced> StagedFile::CommitAsNew() { return TakeName(/*replace=*/false, std::nullopt); }

Expected<std::string> KeepUnderNewName(const std::filesystem::path& path, std::string_view bytes,
                                       platform::FileMode mode) {
    // Whatever stands under a name (a folder or a link planted there
    // included) only makes the next name be tried.
    Expected<StagedFile> staged = StagedFile::Create(path, path.filename().string(), mode);
    if (!staged) {
        return staged.error();
    }
    if (Expected<void> written = staged.value().Append(bytes); !written) {
        return written.error();
    }
    if (Expected<void> sealed = staged.value().Seal(); !sealed) {
        return sealed.error();
    }
    StagedFile& copy = staged.value();
    const Expected<std::filesystem::path> kept =
        TakeFirstFreeName(path, [&copy](const std::filesystem::path& name) -> Expected<void> {
            copy.file_ = name;
            copy.name_ = name.filename().string();
            const Expected<Replaced> taken = copy.CommitAsNew();
            if (!taken) {
                return taken.error();
            }
            return taken.value().Durable();
        });
    if (!kept) {
        return kept.error();
    }
    return kept.value().filename().string();
}

Expected<void> RewriteInPlace(const std::filesystem::path& target, std::string_view bytes) {
    const std::string name = target.filename().string();
    platform::File file;
    if (const int error = platform::OpenForWriting(target, file); error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    platform::FileStatus status;
    if (const int error = file.Status(status); error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    if (status.kind != platform::FileKind::Regular) {
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    int error = file.WriteAllAt(bytes, 0);
    if (error == platform::kNoError) {
        error = file.Truncate(static_cast<std::int64_t>(bytes.size()));
    }
    if (error == platform::kNoError) {
        error = file.Sync();
    }
    if (error == platform::kNoError) {
        error = file.Close();
    }
    if (error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    return {};
}

Expected<void> KeepCopy(const std::filesystem::path& existing, const std::filesystem::path& copy,
                        bool replace, FolderSync sync) {
    const std::string name = copy.filename().string();
    if (Expected<void> replaceable = CheckSideName(copy, name); !replaceable) {
        return replaceable;
    }
    // A second name for the same bytes: nothing is read or written. Never
    // for a file made read-only: a second name shares its mode, and
    // whatever later changes the mode of one name (a removal on Windows
    // clears the read-only mark) would change the other's too.
    platform::FileStatus original;
    const bool readOnly =
        platform::StatusOf(existing, platform::Links::Follow, original) == platform::kNoError &&
        (original.permissions & 0222) == 0;
    if (replace) {
        RemoveAbandonedTemporaries(copy);
    }
    const std::filesystem::path linkName = replace ? TemporaryName(copy) : copy;
    const int linkError = readOnly ? platform::kNotSupported : platform::MakeHardLink(existing, linkName);
    if (linkError == platform::kNoError) {
        if (replace) {
            const int renamed = platform::Rename(linkName, copy);
            // A rename onto a second name of the same file does nothing and
            // leaves the temporary name; it goes either way.
            platform::RemoveFile(linkName);
            if (renamed != platform::kNoError) {
                return Error{ErrorKind::System, renamed, name};
            }
        }
        if (sync == FolderSync::ByNextWrite) {
            return {};
        }
        return SyncDirectory(copy.parent_path(), name);
    }
    if (!readOnly && !platform::HardLinksUnsupported(linkError)) {
        return Error{ErrorKind::System, linkError, name};
    }

    // No hard links here: a copy of the bytes, written the atomic way.
    Expected<std::string> bytes = ReadWholeFile(existing);
    if (!bytes) {
        return bytes.error();
    }
    platform::FileStatus status;
    const platform::FileMode mode =
        platform::StatusOf(existing, platform::Links::Follow, status) == platform::kNoError
            ? status.permissions
            : 0644;
    Expected<StagedFile> staged = StagedFile::Stage(copy, bytes.value(), mode, LinkTarget::SideFile);
    if (!staged) {
        return staged.error();
    }
    Expected<Replaced> taken = replace ? staged.value().Commit() : staged.value().CommitAsNew();
    if (!taken) {
        return taken.error();
    }
    if (Expected<void> durable = taken.value().Durable(); !durable) {
        return durable;
    }
    return {};
}

}  // namespace tomewise
