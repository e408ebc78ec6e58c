// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace tomewise {

namespace {

Error SystemError(const std::filesystem::path& path, int errnum) {
    return Error{ErrorKind::System, errnum, path.filename().string()};
}

bool WriteAll(int fd, std::string_view bytes, off_t offset = -1) {
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                           : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {  // no progress and no reason: treat as a full disk
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (offset >= 0) {
            offset += written;
        }
    }
    return true;
}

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
// behind. A save holds a lock on its temporary file until the file is
// renamed, so one that can be locked belongs to no running save.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryName(entry->path().filename().string(), targetName)) {
            continue;
        }
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        const FileDescriptor candidate(fd);
        if (::flock(candidate.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entry->path().c_str());
        }
    }
}

// Moves `from` to `to`; without `replace`, only when `to` does not exist.
int MoveInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    if (replace) {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the no-replace rename: the folder is locked by
    // the one program that writes there, so a look first serves.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A temporary file beside `file` with the bytes of `pieces`, synced and
// closed; `lockFd` keeps it locked, so that later saves see it in use.
struct Temporary {
    std::filesystem::path name;
    int lockFd = -1;
    std::optional<FileIdentity> identity;
};

Expected<Temporary> WriteTemporary(const std::filesystem::path& file, const BytePieces& pieces, mode_t mode) {
    RemoveAbandonedTemporaries(file);
    std::string pattern = file.string() + std::string(kTemporaryInfix) + std::string(kTemporarySuffix, 'X');
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    // mkstemp makes a new file with O_EXCL: never a link's target.
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        return SystemError(file, errno);
    }
    FileDescriptor temp(fd);
    // The lock tells later saves that this temporary file is in use; a
    // duplicate keeps it past the close until the rename is done. Where
    // flock is not supported, the file only looks abandoned to the next save
    // of a program that runs with this one, which the folder lock rules out.
    ::flock(temp.get(), LOCK_EX | LOCK_NB);
    const int lockFd = ::dup(temp.get());

    auto fail = [&](int error) -> Expected<Temporary> {
        ::unlink(tempName.data());
        if (lockFd >= 0) {
            ::close(lockFd);
        }
        return SystemError(file, error);
    };
    if (::fchmod(temp.get(), mode) != 0) {
        return fail(errno);
    }
    // Writeback of what is written starts every few megabytes, so that the
    // disk works while the rest is made and the sync at the end waits only
    // for the last stretch. Only a hint: the sync below still decides.
    constexpr off_t kWritebackStretch = off_t{8} << 20;
    off_t written = 0;
    off_t handedOver = 0;
    auto put = [&](std::string_view piece) {
        if (!WriteAll(temp.get(), piece)) {
            return false;
        }
        written += static_cast<off_t>(piece.size());
        if (written - handedOver >= kWritebackStretch) {
            ::sync_file_range(temp.get(), handedOver, written - handedOver, SYNC_FILE_RANGE_WRITE);
            handedOver = written;
        }
        return true;
    };
    if (!pieces(put)) {
        return fail(errno);
    }
    if (::fsync(temp.get()) != 0) {
        return fail(errno);
    }
    struct stat status {};
    std::optional<FileIdentity> identity;
    if (::fstat(temp.get(), &status) == 0) {
        identity = FileIdentity{status.st_dev, status.st_ino, status.st_size,
                                std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
    }
    if (const int error = temp.Close(); error != 0) {
        return fail(error);
    }
    return Temporary{std::filesystem::path(tempName.data()), lockFd, identity};
}

void DropTemporary(Temporary& temporary) {
    if (!temporary.name.empty()) {
        ::unlink(temporary.name.c_str());
    }
    if (temporary.lockFd >= 0) {
        ::close(temporary.lockFd);
        temporary.lockFd = -1;
    }
}

// Keeps the file now under `displaced` as `keepAs`, or `keepAs` with a
// number behind it when that is taken; never replaces anything.
std::string KeepDisplaced(const std::filesystem::path& displaced, const std::filesystem::path& keepAs) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::filesystem::path name = keepAs;
        if (attempt > 1) {
            name += "-" + std::to_string(attempt);
        }
        const int moved = MoveInto(displaced, name, /*replace=*/false);
        if (moved == 0) {
            return name.filename().string();
        }
        if (moved != EEXIST) {
            break;
        }
    }
    return {};
}

// Moves the synced temporary file over `file` and syncs the folder.
Expected<void> MoveTemporaryInto(Temporary& temporary, const std::filesystem::path& file, bool replace,
                                 const ReplaceSteps& steps) {
    if (steps.beforeRename) {
        if (Expected<void> ready = steps.beforeRename(); !ready) {
            DropTemporary(temporary);
            return ready;
        }
    }
    bool exchanged = false;
    if (replace && steps.displaces) {
        // Swapping the two names leaves the displaced file under the
        // temporary name, where it can be looked at before it goes.
        if (::renameat2(AT_FDCWD, temporary.name.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) {
            exchanged = true;
        } else if (errno != EINVAL && errno != ENOSYS && errno != ENOENT) {
            const int error = errno;
            DropTemporary(temporary);
            return SystemError(file, error);
        }
    }
    if (exchanged) {
        const bool same = IdentityOf(temporary.name) == steps.displaces;
        if (!same && !steps.keepOtherAs.empty()) {
            std::string kept = KeepDisplaced(temporary.name, steps.keepOtherAs);
            if (kept.empty()) {
                // The other program's version has no name of its own to go
                // to: it goes back where it was, and this save is undone.
                if (::renameat2(AT_FDCWD, temporary.name.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) ==
                    0) {
                    DropTemporary(temporary);
                    return Error{ErrorKind::ChangedOutside, 0, file.filename().string()};
                }
                // Not even that: it stays under the temporary name, which is
                // reported as where it was kept, rather than being deleted.
                kept = temporary.name.filename().string();
                temporary.name.clear();
            }
            if (steps.keptOtherAs != nullptr) {
                *steps.keptOtherAs = std::move(kept);
            }
        }
        DropTemporary(temporary);
    } else if (const int error = MoveInto(temporary.name, file, replace); error != 0) {
        DropTemporary(temporary);
        return SystemError(file, error);
    } else if (temporary.lockFd >= 0) {
        ::close(temporary.lockFd);
        temporary.lockFd = -1;
    }
    if (steps.written != nullptr) {
        *steps.written = temporary.identity;
    }
    // The new file is in place now. A failed sync of its directory means it
    // may not survive a crash, so it is reported all the same.
    return SyncDirectory(file.parent_path(), file.filename().string());
}

// Writes `bytes` to a temporary file beside `file` and moves it to `file`.
Expected<void> WriteThroughTemporary(const std::filesystem::path& file, const BytePieces& pieces, mode_t mode,
                                     bool replace, const ReplaceSteps& steps = {}) {
    Expected<Temporary> temporary = WriteTemporary(file, pieces, mode);
    if (!temporary) {
        return temporary.error();
    }
    return MoveTemporaryInto(temporary.value(), file, replace, steps);
}

// Refuses, as `name`, a side file's name that holds a directory; anything
// else under it (a link, a FIFO) is replaced as a name.
Expected<void> CheckSideName(const std::filesystem::path& path, const std::string& name) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? Expected<void>{} : Expected<void>{Error{ErrorKind::System, errno, name}};
    }
    if (S_ISDIR(status.st_mode)) {
        return Error{ErrorKind::System, EISDIR, name};
    }
    return {};
}

BytePieces OnePiece(std::string_view bytes) {
    return [bytes](const std::function<bool(std::string_view)>& put) { return put(bytes); };
}

// Errors of link() that say the file system has no hard links here.
bool LinksImpossible(int error) {
    return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

Expected<int> OpenRegularFileForReading(const std::filesystem::path& path, const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Error{ErrorKind::System, errno, name};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Error{ErrorKind::System, error, name};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode)) {
            return Error{ErrorKind::System, EISDIR, name};
        }
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    return fd;
}

Expected<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    Expected<int> opened = OpenRegularFileForReading(path, name);
    if (!opened) {
        return opened.error();
    }
    const FileDescriptor file(opened.value());
    // Read straight into one block of the file's size and one byte more, for
    // the read that meets the end; a file that grows meanwhile still reads to
    // its end.
    struct stat status {};
    std::size_t room = std::size_t{1} << 16;
    if (::fstat(file.get(), &status) == 0 && status.st_size > 0) {
        room = static_cast<std::size_t>(status.st_size) + 1;
    }
    std::string bytes(room, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Error{ErrorKind::System, errno, name};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino, status.st_size,
                        std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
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
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return Error{ErrorKind::System, errno, name};
    }
    if (S_ISDIR(status.st_mode)) {
        return Error{ErrorKind::System, EISDIR, name};
    }
    if (!S_ISREG(status.st_mode)) {
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    return {};
}

Expected<void> SyncDirectory(const std::filesystem::path& dir, const std::string& name) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Error{ErrorKind::FolderNotSynced, errno, name};
    }
    FileDescriptor directory(fd);
    // File systems that cannot sync a directory answer EINVAL; there is
    // nothing more to do on them.
    if (::fsync(directory.get()) != 0 && errno != EINVAL) {
        return Error{ErrorKind::FolderNotSynced, errno, name};
    }
    if (const int error = directory.Close(); error != 0) {
        return Error{ErrorKind::FolderNotSynced, error, name};
    }
    return {};
}

Expected<void> MakeFoldersDurably(const std::filesystem::path& dir) {
    const std::filesystem::path folder = dir.lexically_normal();
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0) {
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
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
            return Error{ErrorKind::System, errno, made.string()};
        }
        if (Expected<void> synced = SyncDirectory(made.parent_path(), made.string()); !synced) {
            return synced;
        }
    }
    return {};
}

Expected<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
    return WriteFileAtomically(
        target, [bytes](const std::function<bool(std::string_view)>& put) { return put(bytes); }, mode);
}

Expected<void> WriteFileAtomically(const std::filesystem::path& target, const BytePieces& pieces,
                                   mode_t mode) {
    return WriteFileAtomically(target, pieces, mode, ReplaceSteps{});
}

Expected<void> WriteFileAtomically(const std::filesystem::path& target, const BytePieces& pieces, mode_t mode,
                                   const ReplaceSteps& steps) {
    const std::filesystem::path file = FileBehindLinks(target);
    if (Expected<void> replaceable = CheckReplaceable(file, target.filename().string()); !replaceable) {
        return replaceable;
    }
    Expected<void> written = WriteThroughTemporary(file, pieces, mode, /*replace=*/true, steps);
    if (!written) {
        // The real file's errors name the target; those of the steps
        // around the rename name their own files.
        Error error = written.error();
        if (error.file == file.filename().string()) {
            error.file = target.filename().string();
        }
        return error;
    }
    return {};
}

Expected<void> WriteSideFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       mode_t mode) {
    if (Expected<void> replaceable = CheckSideName(path, path.filename().string()); !replaceable) {
        return replaceable;
    }
    return WriteThroughTemporary(path, OnePiece(bytes), mode, /*replace=*/true);
}

Expected<StagedFile> StagedFile::Stage(const std::filesystem::path& target, std::string_view bytes,
                                       mode_t mode, LinkTarget links) {
    const std::string name = target.filename().string();
    const std::filesystem::path file = links == LinkTarget::CatalogueFile ? FileBehindLinks(target) : target;
    Expected<void> replaceable =
        links == LinkTarget::CatalogueFile ? CheckReplaceable(file, name) : CheckSideName(file, name);
    if (!replaceable) {
        return replaceable.error();
    }
    Expected<Temporary> temporary = WriteTemporary(file, OnePiece(bytes), mode);
    if (!temporary) {
        Error error = temporary.error();
        error.file = name;
        return error;
    }
    return StagedFile(file, temporary.value().name, name, temporary.value().lockFd);
}

StagedFile::StagedFile(std::filesystem::path file, std::filesystem::path temporary, std::string name,
                       int lockFd)
    : file_(std::move(file)), temporary_(std::move(temporary)), name_(std::move(name)), lockFd_(lockFd) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_)),
      lockFd_(other.lockFd_) {
    other.temporary_.clear();
    other.lockFd_ = -1;
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
    if (!temporary_.empty()) {
        Temporary temporary{temporary_, lockFd_, std::nullopt};
        DropTemporary(temporary);
        temporary_.clear();
        lockFd_ = -1;
    }
}

Expected<void> StagedFile::Commit() {
    if (temporary_.empty()) {
        return Error{ErrorKind::System, ENOENT, name_};
    }
    Temporary temporary{temporary_, lockFd_, std::nullopt};
    temporary_.clear();
    lockFd_ = -1;
    Expected<void> moved = MoveTemporaryInto(temporary, file_, /*replace=*/true, ReplaceSteps{});
    if (!moved) {
        Error error = moved.error();
        error.file = name_;
        return error;
    }
    return {};
}

Expected<void> RewriteInPlace(const std::filesystem::path& target, std::string_view bytes) {
    const std::string name = target.filename().string();
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Error{ErrorKind::System, errno, name};
    }
    FileDescriptor file(fd);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return Error{ErrorKind::System, errno, name};
    }
    if (!S_ISREG(status.st_mode)) {
        return Error{ErrorKind::NotRegularFile, 0, name};
    }
    if (!WriteAll(file.get(), bytes, 0) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(file.get()) != 0) {
        return Error{ErrorKind::System, errno, name};
    }
    if (const int error = file.Close(); error != 0) {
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
    // A second name for the same bytes: nothing is read or written.
    if (replace) {
        RemoveAbandonedTemporaries(copy);
    }
    const std::filesystem::path linkName = replace ? TemporaryName(copy) : copy;
    if (::link(existing.c_str(), linkName.c_str()) == 0) {
        if (replace) {
            const int renamed = ::rename(linkName.c_str(), copy.c_str()) == 0 ? 0 : errno;
            // A rename onto a second name of the same file does nothing and
            // leaves the temporary name; it goes either way.
            ::unlink(linkName.c_str());
            if (renamed != 0) {
                return Error{ErrorKind::System, renamed, name};
            }
        }
        if (sync == FolderSync::ByNextWrite) {
            return {};
        }
        return SyncDirectory(copy.parent_path(), name);
    }
    const int linkError = errno;
    if (!LinksImpossible(linkError)) {
        return Error{ErrorKind::System, linkError, name};
    }

    // No hard links here: a copy of the bytes, written the atomic way.
    Expected<std::string> bytes = ReadWholeFile(existing);
    if (!bytes) {
        return bytes.error();
    }
    struct stat status {};
    const mode_t mode = ::stat(existing.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0644;
    const std::string& whole = bytes.value();
    Expected<void> written = WriteThroughTemporary(
        copy, [&whole](const std::function<bool(std::string_view)>& put) { return put(whole); }, mode,
        replace);
    if (!written) {
        Error error = written.error();
        error.file = name;
        return error;
    }
    return {};
}

}  // namespace tomewise
