// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder lock on POSIX: a flock on the folder and an fcntl lock on the lock file in it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/file_names.h"
#include "platform/folder_lock_primitive.h"
#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/system_error.h"

namespace tomewise::platform {

namespace {

using posix::SystemCalls;

// Answers of flock that say the file system has no flock for this folder.
bool FlockUnsupported(int error) {
    return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `name` is still the file open as `fd`.
bool NameLeadsTo(const std::filesystem::path& name, int fd) {
    struct stat open {
    }, named{};
    return SystemCalls().fstat(fd, &open) == 0 && SystemCalls().lstat(name.c_str(), &named) == 0 &&
           SameFile(open, named);
}

// What the try to lock the lock file ended with.
struct LockFileOutcome {
    FolderLockResult result = FolderLockResult::NoLockHere;
    bool removeAtRelease = false;  // the file is a lock file of ours, to go with the lock
};

// Opens the lock file `name`, never through a link, making it when missing;
// `made` says whether this call made it. -1 when it cannot be opened.
int OpenLockFile(const std::filesystem::path& name, bool& made) {
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = SystemCalls().open(name.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST) {
            made = fd >= 0;
            return fd;
        }
        // Something else under the name (a device, a pipe, a second name
        // of a file) is not even opened.
        struct stat named {};
        if (SystemCalls().lstat(name.c_str(), &named) == 0) {
            if (!S_ISREG(named.st_mode) || named.st_nlink != 1) {
                return -1;
            }
            fd = SystemCalls().open(name.c_str(), kFlags, 0);
        }
        if (fd >= 0 || errno != ENOENT) {
            made = false;
            return fd;
        }
        // Removed meanwhile: its holder has just let go.
    }
    return -1;
}

// An fcntl write lock on the lock file `name`, made when missing and never
// through a link. Only a plain file with no other name serves: a lock on a
// second name of another file (the book file, say) would go the moment this
// process closes that file anywhere else, since fcntl locks belong to the
// process and the file, and anything else (a folder, a device, a pipe) is
// not taken as a lock at all. A file made here that cannot be locked is
// removed again. A holder that lets go removes the file while this one is
// opening or locking it, so the lock counts only when the name still leads
// to the locked file.
LockFileOutcome LockFile(const std::filesystem::path& name, File& held) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        bool made = false;
        const int fd = OpenLockFile(name, made);
        if (fd < 0) {
            return {};
        }
        File file = NativeFile::Adopt(fd);
        auto refuse = [&](FolderLockResult result) {
            if (made && NameLeadsTo(name, fd)) {
                RemoveFile(name);
            }
            return LockFileOutcome{result, false};
        };
        struct stat status {};
        if (SystemCalls().fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink > 1) {
            return refuse(FolderLockResult::NoLockHere);
        }
        if (status.st_nlink == 0) {
            continue;  // removed by its holder just now
        }
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        if (SystemCalls().fcntlLock(fd, F_SETLK, &range) != 0) {
            const int error = errno;
            if (error == EACCES || error == EAGAIN) {
                // Another's lock, on a file it may have made itself.
                return {FolderLockResult::HeldElsewhere, false};
            }
            return refuse(FolderLockResult::NoLockHere);
        }
        if (NameLeadsTo(name, fd)) {
            held = std::move(file);
            // A lock file is empty; one with bytes in it is someone's file
            // under that name, locked but left as it is.
            return {FolderLockResult::Held, status.st_size == 0};
        }
    }
    return {};
}

// How a try to flock the open folder `fd` ended; an error other than a
// refusal to flock it goes into `error`.
FolderLockResult FlockFolder(int fd, int& error) {
    if (SystemCalls().flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return FolderLockResult::Held;
    }
    const int refused = errno;
    if (refused == EWOULDBLOCK) {
        return FolderLockResult::HeldElsewhere;
    }
    if (!FlockUnsupported(refused)) {
        error = ErrorFromErrno(refused);
    }
    return FolderLockResult::NoLockHere;
}

}  // namespace

// The lock file goes first, while the folder's flock still keeps out those
// that have one; it is removed while still locked, and only while its name
// still leads to it.
void FolderLockHold::Release() {
    if (lockFile_.IsOpen() && !lockName_.empty() && NameLeadsTo(lockName_, NativeFile::Fd(lockFile_))) {
        RemoveFile(lockName_);
    }
    lockFile_.Close();
    lockName_.clear();
    folder_.Close();
}

// Both kinds, each where it works: a program whose flock is refused (a
// folder on another kind of file system, seen through another path) still
// meets the lock file of one that has both, and the other way round.
int LockFolder(const std::filesystem::path& folder, const char* lockFileName, FolderLockHold& hold,
               FolderLockResult& result) {
    const int fd = SystemCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return LastError();
    }
    File opened = NativeFile::Adopt(fd);
    int error = kNoError;
    const FolderLockResult flocked = FlockFolder(fd, error);
    if (error != kNoError) {
        return error;
    }
    if (flocked == FolderLockResult::HeldElsewhere) {
        result = FolderLockResult::HeldElsewhere;
        return kNoError;
    }
    const std::filesystem::path name = folder / lockFileName;
    File lockFile;
    const LockFileOutcome filed = LockFile(name, lockFile);
    if (filed.result == FolderLockResult::HeldElsewhere) {
        result = FolderLockResult::HeldElsewhere;
        return kNoError;
    }
    hold.Release();
    if (flocked == FolderLockResult::Held) {
        hold.folder_ = std::move(opened);
    }
    if (filed.result == FolderLockResult::Held) {
        hold.lockFile_ = std::move(lockFile);
        if (filed.removeAtRelease) {
            hold.lockName_ = name;
        }
    }
    result = flocked == FolderLockResult::Held || filed.result == FolderLockResult::Held
                 ? FolderLockResult::Held
                 : FolderLockResult::NoLockHere;
    return kNoError;
}

}  // namespace tomewise::platform
