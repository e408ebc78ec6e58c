// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "store/data_files.h"
#include "store/file_io.h"

namespace tomewise {

namespace {

// Answers of flock that say the file system has no flock for this folder.
bool FlockUnsupported(int error) {
    return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

enum class Taken { Yes, Locked, Unsupported };

// An fcntl write lock on the lock file of `folder`, made when missing and
// never through a link. The file may be removed by the holder that ends
// while this one waits for it, so the lock counts only when the name still
// leads to the locked file.
Taken LockFile(const std::filesystem::path& folder, int& fd, std::filesystem::path& name) {
    name = folder / kLockFileName;
    for (int attempt = 0; attempt < 10; ++attempt) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            return Taken::Unsupported;
        }
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &range) != 0) {
            const int error = errno;
            ::close(fd);
            fd = -1;
            return error == EACCES || error == EAGAIN ? Taken::Locked : Taken::Unsupported;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            return Taken::Yes;
        }
        ::close(fd);
        fd = -1;
    }
    return Taken::Unsupported;
}

// Locks `folder` one way or the other; `folderFd` or `lockFd` holds it.
Expected<bool> LockOne(const std::filesystem::path& folder, int& folderFd, int& lockFd,
                       std::filesystem::path& lockName) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Error{ErrorKind::System, errno, folder.string()};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        folderFd = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        return Error{ErrorKind::FolderLocked, 0, folder.string()};
    }
    if (!FlockUnsupported(error)) {
        return Error{ErrorKind::System, error, folder.string()};
    }
    switch (LockFile(folder, lockFd, lockName)) {
        case Taken::Yes:
            return true;
        case Taken::Locked:
            return Error{ErrorKind::FolderLocked, 0, folder.string()};
        case Taken::Unsupported:
            break;
    }
    lockName.clear();
    return false;
}

}  // namespace

Expected<FolderLock> FolderLock::Acquire(const std::filesystem::path& dir) {
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    FolderLock lock;
    Expected<bool> taken = LockOne(folder, lock.folderFd_, lock.lockFileFd_, lock.lockFile_);
    if (!taken) {
        return taken.error();
    }
    lock.held_ = taken.value();
    return lock;
}

Expected<FolderLock> FolderLock::AcquireForCatalogue(const std::filesystem::path& dir) {
    Expected<FolderLock> lock = Acquire(dir);
    if (!lock) {
        return lock;
    }
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    const std::filesystem::path real = FileBehindLinks(folder / kBookFileName);
    if (real == folder / kBookFileName) {
        return lock;
    }
    std::error_code error;
    const std::filesystem::path realFolder = real.parent_path();
    if (std::filesystem::equivalent(realFolder, folder, error) || error) {
        return lock;
    }
    FolderLock& held = lock.value();
    Expected<bool> taken = LockOne(realFolder, held.linkedFolderFd_, held.linkedLockFd_, held.linkedLock_);
    if (!taken) {
        return taken.error();
    }
    // A window in the folder of the real file would not be noticed either.
    held.held_ = held.held_ && taken.value();
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept { *this = std::move(other); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        folderFd_ = std::exchange(other.folderFd_, -1);
        lockFileFd_ = std::exchange(other.lockFileFd_, -1);
        lockFile_ = std::exchange(other.lockFile_, {});
        linkedFolderFd_ = std::exchange(other.linkedFolderFd_, -1);
        linkedLockFd_ = std::exchange(other.linkedLockFd_, -1);
        linkedLock_ = std::exchange(other.linkedLock_, {});
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void FolderLock::Release() {
    // A lock file is removed while still locked, so no one takes the name's
    // lock in the meantime and then holds a file without a name.
    for (auto [fd, name] : {std::pair{&lockFileFd_, &lockFile_}, std::pair{&linkedLockFd_, &linkedLock_}}) {
        if (*fd >= 0) {
            ::unlink(name->c_str());
            ::close(*fd);
            *fd = -1;
        }
        name->clear();
    }
    for (int* fd : {&folderFd_, &linkedFolderFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    held_ = false;
}

FolderLock::~FolderLock() { Release(); }

}  // namespace tomewise
