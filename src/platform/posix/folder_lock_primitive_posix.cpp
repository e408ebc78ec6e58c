// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <fcntl.h>
#include <sys/file.h>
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

// An fcntl write lock on the lock file `name`, made when missing and never
// through a link. The file may be removed by the holder that ends while
// this one waits for it, so the lock counts only when the name still leads
// to the locked file.
FolderLockResult LockFile(const std::filesystem::path& name, File& held) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd =
            SystemCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            return FolderLockResult::NoLockHere;
        }
        File file = NativeFile::Adopt(fd);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        if (SystemCalls().fcntlLock(fd, F_SETLK, &range) != 0) {
            const int error = errno;
            file.Close();
            return error == EACCES || error == EAGAIN ? FolderLockResult::HeldElsewhere
                                                      : FolderLockResult::NoLockHere;
        }
        struct stat locked {
        }, named{};
        if (SystemCalls().fstat(fd, &locked) == 0 && SystemCalls().lstat(name.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            held = std::move(file);
            return FolderLockResult::Held;
        }
    }
    return FolderLockResult::NoLockHere;
}

}  // namespace

void FolderLockHold::Release() {
    if (lockFile_.IsOpen()) {
        RemoveFile(lockName_);
        lockFile_.Close();
    }
    lockName_.clear();
    folder_.Close();
}

int LockFolder(const std::filesystem::path& folder, const char* lockFileName, FolderLockHold& hold,
               FolderLockResult& result) {
    const int fd = SystemCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return LastError();
    }
    File opened = NativeFile::Adopt(fd);
    if (SystemCalls().flock(fd, LOCK_EX | LOCK_NB) == 0) {
        hold.Release();
        hold.folder_ = std::move(opened);
        result = FolderLockResult::Held;
        return kNoError;
    }
    const int error = errno;
    opened.Close();
    if (error == EWOULDBLOCK) {
        result = FolderLockResult::HeldElsewhere;
        return kNoError;
    }
    if (!FlockUnsupported(error)) {
        return error;
    }
    hold.Release();
    const std::filesystem::path name = folder / lockFileName;
    result = LockFile(name, hold.lockFile_);
    if (result == FolderLockResult::Held) {
        hold.lockName_ = name;
    }
    return kNoError;
}

}  // namespace tomewise::platform
