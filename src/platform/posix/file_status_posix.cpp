// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What stat, lstat and access say on POSIX, as the layer's `FileStatus`, and the umask.
#include "platform/posix/file_status_posix.h"

#include <unistd.h>

#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/system_error.h"

namespace tomewise::platform {

namespace posix {

FileStatus StatusFromStat(const struct stat& native) {
    FileStatus status;
    if (S_ISREG(native.st_mode)) {
        status.kind = FileKind::Regular;
    } else if (S_ISDIR(native.st_mode)) {
        status.kind = FileKind::Directory;
    } else if (S_ISLNK(native.st_mode)) {
        // Seen when lstat looked at the link itself; stat reports what the link leads to.
        status.kind = FileKind::Link;
    } else {
        status.kind = FileKind::Other;
    }
    // Drops the file type and keeps the permissions with the setuid, setgid and sticky bits:
    // 0100644 becomes 0644.
    status.permissions = native.st_mode & 07777;
    status.links = native.st_nlink;
    // The time is in nanoseconds, widened before it is multiplied: 2 s and 5 ns give
    // 2'000'000'005. With size and time included, a file rewritten in place can differ though its
    // device and inode stay the same.
    status.identity =
        FileIdentity{native.st_dev, native.st_ino, native.st_size,
                     std::int64_t{native.st_mtim.tv_sec} * 1'000'000'000 + native.st_mtim.tv_nsec};
    return status;
}

}  // namespace posix

int StatusOf(const std::filesystem::path& path, Links links, FileStatus& status) {
    struct stat native {};
    // For a link whose target is missing, stat fails while lstat still describes the link.
    const int result = links == Links::Follow ? posix::SystemCalls().stat(path.c_str(), &native)
                                              : posix::SystemCalls().lstat(path.c_str(), &native);
    if (result != 0) {
        return LastError();
    }
    status = posix::StatusFromStat(native);
    return kNoError;
}

int CheckWriteAccess(const std::filesystem::path& path) {
    return posix::SystemCalls().access(path.c_str(), W_OK) == 0 ? kNoError : LastError();
}

// umask tells the old mask only when setting a new one, so 0 goes in and the second call puts the
// old one back.
FileMode CreationMask() {
    const mode_t mask = posix::SystemCalls().umask(0);
    posix::SystemCalls().umask(mask);
    return mask;
}

}  // namespace tomewise::platform
