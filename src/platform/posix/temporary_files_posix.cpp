// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A save's temporary files on POSIX: made by mkstemp, marked in use by a flock, claimed when left.
#include <sys/file.h>

#include <string>
#include <vector>

#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/system_error.h"
#include "platform/temporary_files.h"

namespace tomewise::platform {

int CreateUniqueFile(const std::filesystem::path& prefix, File& file, std::filesystem::path& name) {
    const std::string pattern = prefix.string() + "XXXXXX";
    std::vector<char> made(pattern.begin(), pattern.end());
    made.push_back('\0');
    // mkstemp makes a new file with O_EXCL: never a link's target.
    const int fd = posix::SystemCalls().mkstemp(made.data());
    if (fd < 0) {
        return LastError();
    }
    file = NativeFile::Adopt(fd);
    name = std::filesystem::path(made.data());
    return kNoError;
}

File MarkInUse(const File& file) {
    // A lock on the file; a duplicate of the descriptor keeps it past the
    // file's close. Where flock is not supported there is no lock to keep.
    posix::SystemCalls().flock(NativeFile::Fd(file), LOCK_EX | LOCK_NB);
    return NativeFile::Adopt(posix::SystemCalls().dup(NativeFile::Fd(file)));
}

File ClaimIfAbandoned(const std::filesystem::path& path) {
    File candidate;
    if (OpenForReading(path, Links::DoNotFollow, candidate) != kNoError) {
        return {};
    }
    // A save holds a lock on its temporary file until the file is renamed,
    // so one that can be locked belongs to no running save.
    if (posix::SystemCalls().flock(NativeFile::Fd(candidate), LOCK_EX | LOCK_NB) != 0) {
        return {};
    }
    return candidate;
}

}  // namespace tomewise::platform
