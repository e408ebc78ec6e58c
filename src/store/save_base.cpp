// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The save of the books, read top-down as one policy over the file layer:
//   1. another program's version in place: the books go beside it instead;
//   2. what may be replaced, and with which permissions;
//   3. a damaged original is kept, once;
//   4. the new bytes are staged, complete and synced;
//   5. the backup is taken, once a run, and the files saved alongside
//      take their names;
//   6. the new bytes take the name, keeping a version that came meanwhile;
//   7. a folder where no new file can be made gets the file rewritten in
//      place.
#include "store/save_base.h"

#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/file.h"
#include "platform/file_status.h"
#include "platform/system_error.h"
#include "store/book_file_format.h"
#include "store/file_io.h"

namespace tomewise {

namespace {

// Errors that say no new file can be made in the folder.
bool CannotCreateFiles(const Error& error) {
    return error.kind == ErrorKind::System &&
           (error.errnum == platform::kAccessDenied || error.errnum == platform::kNotPermitted);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    platform::FileStatus first;
    platform::FileStatus second;
    return platform::StatusOf(a, platform::Links::Follow, first) == platform::kNoError &&
           platform::StatusOf(b, platform::Links::Follow, second) == platform::kNoError &&
           first.identity.device == second.identity.device && first.identity.inode == second.identity.inode;
}

// Keeps the damaged book file under the run's name for it, or under that
// name with a number behind it when the name is taken.
Expected<void> KeepOriginal(const std::filesystem::path& bookFile, CatalogueFiles& files) {
    const Expected<std::filesystem::path> kept = TakeFirstFreeName(
        files.PathOf(files.PendingOriginalCopy().c_str()), [&bookFile](const std::filesystem::path& name) {
            return KeepCopy(bookFile, name, /*replace=*/false);
        });
    if (!kept) {
        return kept.error();
    }
    files.NoteOriginalKept();
    return {};
}

// Another program's version of the book file is never written over: the
// books given are kept beside it, under a name of their own that nothing
// replaces, and the save says the file changed outside.
Error KeepBesideOutsideVersion(const Catalogue& catalogue, CatalogueFiles& files, OutsideVersion outside) {
    if (outside == OutsideVersion::LeaveFolderAsItWas) {
        return Error{ErrorKind::ChangedOutside, 0, kBookFileName};
    }
    const Expected<std::string> kept = KeepUnderNewName(
        files.PathOf(WindowVersionName(std::time(nullptr)).c_str()), FormatBookFile(catalogue), 0644);
    if (kept) {
        files.NoteVersionKept(kept.value());
    }
    return Error{ErrorKind::ChangedOutside, 0, kBookFileName};
}

// The first save of a run keeps the file as it was as "bBook.tmw.bak",
// unless the file loaded with problems while an earlier backup exists:
// that one is then kept.
Expected<void> TakeBackupOnce(const std::filesystem::path& bookFile, CatalogueFiles& files) {
    if (files.BackupTaken()) {
        return {};
    }
    const std::filesystem::path backup = files.PathOf(kBookBackupFileName);
    platform::FileStatus earlier;
    const bool keepEarlier =
        !files.BookFileLoadedClean() &&
        platform::StatusOf(backup, platform::Links::DoNotFollow, earlier) == platform::kNoError;
    if (!keepEarlier) {
        // Its name is made durable at once, before the old file loses its own.
        if (Expected<void> kept = KeepCopy(bookFile, backup, /*replace=*/true, FolderSync::Now); !kept) {
            return kept;
        }
    }
    files.NoteBackupTaken();
    return {};
}

// The bytes staged beside the book file, made as they go out, never held
// whole.
Expected<StagedFile> StageBookFile(const Catalogue& catalogue, const std::filesystem::path& target,
                                   platform::FileMode mode) {
    Expected<StagedFile> staged = StagedFile::Begin(target, mode, LinkTarget::CatalogueFile);
    if (!staged) {
        return staged;
    }
    std::optional<Error> failed;
    PutBookFile(catalogue, [&](std::string_view piece) {
        Expected<void> written = staged.value().Append(piece);
        if (!written) {
            failed = written.error();
        }
        return written.ok();
    });
    if (failed) {
        return *failed;
    }
    if (Expected<void> sealed = staged.value().Seal(); !sealed) {
        return sealed.error();
    }
    return staged;
}

// For a folder where no new file can be made: the book file rewritten in
// place, its bytes made in full before the first one is written. Never when
// the backup or the kept original is a second name of this very file, which
// the rewrite would change too.
Expected<SaveOutcome> RewriteBookFileInPlace(const Catalogue& catalogue,
                                             const std::filesystem::path& bookFile, CatalogueFiles& files,
                                             const Error& cannotCreate) {
    platform::FileStatus now;
    if (SameFile(bookFile, files.PathOf(kBookBackupFileName)) ||
        (platform::StatusOf(bookFile, platform::Links::Follow, now) == platform::kNoError && now.links > 1)) {
        return cannotCreate;
    }
    if (Expected<void> rewritten = RewriteInPlace(bookFile, FormatBookFile(catalogue)); !rewritten) {
        Error error = rewritten.error();
        error.file = kBookFileName;
        return error;
    }
    return SaveOutcome{.rewrittenInPlace = true, .otherVersionKeptAs = {}};
}

}  // namespace

Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files) {
    return SaveBase(catalogue, files, {});
}

Expected<SaveOutcome> SaveBase(const Catalogue& catalogue, CatalogueFiles& files,
                               const std::function<Expected<void>()>& beforeRename, OutsideVersion outside) {
    files.NoteVersionKept({});
    files.NoteOtherVersionKept({});
    // 1. Another program's version in place.
    if (Expected<void> ready = files.CheckBeforeSave(); !ready) {
        if (ready.error().kind == ErrorKind::ChangedOutside) {
            return KeepBesideOutsideVersion(catalogue, files, outside);
        }
        return ready.error();
    }

    // 2. Nothing but a regular file is written through or replaced, and
    // the new file keeps the permissions of the one it replaces. A file the
    // user may not write (say, made read-only on purpose) is not replaced
    // either: the save fails as a plain rewrite would.
    const std::filesystem::path target = files.PathOf(kBookFileName);
    const std::filesystem::path bookFile = FileBehindLinks(target);
    if (Expected<void> replaceable = CheckReplaceable(bookFile, kBookFileName); !replaceable) {
        return replaceable.error();
    }
    // A file whose status cannot be read is no missing file: the save would
    // take it for one and replace it without its backup or its permissions.
    platform::FileStatus status;
    const int statusError = platform::StatusOf(bookFile, platform::Links::Follow, status);
    if (statusError != platform::kNoError && statusError != platform::kNoEntry) {
        return Error{ErrorKind::System, statusError, kBookFileName};
    }
    const bool exists = statusError == platform::kNoError;
    const platform::FileMode mode = exists ? status.permissions : 0644;
    if (exists) {
        // Made read-only on purpose, it is refused whoever asks (root, or
        // Windows' administrator, could open it all the same), before the
        // backup or any file saved alongside changes.
        if ((status.permissions & 0222) == 0) {
            return Error{ErrorKind::System, platform::kAccessDenied, kBookFileName};
        }
        platform::File writable;
        if (const int error = platform::OpenForWriting(bookFile, writable); error != platform::kNoError) {
            return Error{ErrorKind::System, error, kBookFileName};
        }
    }

    // 3. A damaged original, kept once under a name no later save replaces.
    if (exists && !files.PendingOriginalCopy().empty()) {
        if (Expected<void> kept = KeepOriginal(bookFile, files); !kept) {
            return kept.error();
        }
    }

    // 4. The new bytes, complete and synced, so that a save that fails here
    // (a full disk) leaves the file and its backup as they were.
    Expected<StagedFile> staged = StageBookFile(catalogue, target, mode);
    Expected<Replaced> replaced =
        staged ? Expected<Replaced>{Replaced{}} : Expected<Replaced>{staged.error()};
    if (staged) {
        // 5. Just before the name changes hands: another program may have
        // come meanwhile; the backup; the files saved alongside.
        if (files.BookFileChangedOutside()) {
            return KeepBesideOutsideVersion(catalogue, files, outside);
        }
        Expected<void> ready = exists ? TakeBackupOnce(bookFile, files) : Expected<void>{};
        if (ready && beforeRename) {
            ready = beforeRename();
        }
        // 6. The name, displacing only the file this run knows.
        if (!ready) {
            replaced = ready.error();
        } else if (exists && files.KnownBookFile()) {
            replaced = staged.value().Commit(ExpectedOccupant{
                *files.KnownBookFile(), files.PathOf(OtherVersionName(std::time(nullptr)).c_str())});
        } else {
            replaced = staged.value().Commit();
        }
    }
    if (replaced) {
        files.NoteBookFileWritten(replaced.value().written, replaced.value().fingerprint);
        files.NoteOtherVersionKept(replaced.value().otherVersionKeptAs);
        if (Expected<void> durable = replaced.value().Durable(); !durable) {
            return durable.error();
        }
        return SaveOutcome{.rewrittenInPlace = false,
                           .otherVersionKeptAs = replaced.value().otherVersionKeptAs};
    }
    const Error& error = replaced.error();
    if (error.kind == ErrorKind::ChangedOutside) {
        // Another program's version came at the last moment and could not
        // be kept under a name of its own, so it is back in place.
        return KeepBesideOutsideVersion(catalogue, files, outside);
    }
    // 7. In place, for a folder where no new file can be made: only when the
    // new file itself could not be made, never when its rename was refused
    // (a book file made read-only on Windows refuses to be replaced).
    if (!exists || staged || !CannotCreateFiles(error) || beforeRename) {
        return error;
    }
    return RewriteBookFileInPlace(catalogue, bookFile, files, error);
}

}  // namespace tomewise
