// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A `File` over a POSIX descriptor: open, read, whole writes, truncation, sync and the hints.
#include <fcntl.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/posix/file_status_posix.h"
#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/system_part.h"
#include "platform/system_error.h"

namespace tomewise::platform {

namespace {

using posix::SystemCalls;

// Writes all of `bytes`, from `offset` on or, when it is negative, at the
// file's position.
int WriteAllFrom(int fd, std::string_view bytes, off_t offset) {
    // The system may take only part of the bytes, so each pass writes what is left: of 10 bytes
    // for offset 100, 4 taken leave 6 for offset 104. Empty `bytes` make no call and succeed.
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? SystemCalls().write(fd, bytes.data(), bytes.size())
                                           : SystemCalls().pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            // A signal came before any byte was taken, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (written == 0) {  // no progress and no reason: treat as a full disk
            return kNoSpace;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        // pwrite leaves the file's position alone, so the offset is moved here. A negative one
        // must stay as it is, to keep choosing write, which moves the position itself.
        if (offset >= 0) {
            offset += written;
        }
    }
    return kNoError;
}

// Neither caller passes O_CREAT, so the mode 0 goes unused and a missing file is an error. `file`
// is assigned only once the open has worked.
int Open(const std::filesystem::path& path, int flags, File& file) {
    const int fd = SystemCalls().open(path.c_str(), flags, 0);
    if (fd < 0) {
        return LastError();
    }
    file = NativeFile::Adopt(fd);
    return kNoError;
}

}  // namespace

// The error is read before the delete, which might change errno. The state goes even when close
// fails, so the descriptor is not closed twice.
int File::Release(State* state) {
    const int result = SystemCalls().close(state->fd) == 0 ? kNoError : LastError();
    delete state;
    return result;
}

// One successful read is enough, so fewer than `size` bytes may come back; for a `size` above 0,
// none with kNoError means the end of the file.
ReadResult File::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = SystemCalls().read(NativeFile::Fd(*this), into, size);
        if (got >= 0) {
            return {static_cast<std::size_t>(got), kNoError};
        }
        if (errno != EINTR) {
            return {0, LastError()};
        }
    }
}

int File::WriteAll(std::string_view bytes) { return WriteAllFrom(NativeFile::Fd(*this), bytes, -1); }

// `offset` must not be negative, since WriteAllFrom takes that to mean the file's position.
int File::WriteAllAt(std::string_view bytes, std::int64_t offset) {
    return WriteAllFrom(NativeFile::Fd(*this), bytes, static_cast<off_t>(offset));
}

int File::Truncate(std::int64_t size) {
    return SystemCalls().ftruncate(NativeFile::Fd(*this), static_cast<off_t>(size)) == 0 ? kNoError
                                                                                         : LastError();
}

int File::SetPermissions(FileMode mode) {
    return SystemCalls().fchmod(NativeFile::Fd(*this), static_cast<mode_t>(mode)) == 0 ? kNoError
                                                                                       : LastError();
}

int File::Sync() { return SystemCalls().fsync(NativeFile::Fd(*this)) == 0 ? kNoError : LastError(); }

// The writing is only started and its result dropped, so Sync is still needed before the bytes
// count as stored.
void File::StartWriteback(std::int64_t offset, std::int64_t length) {
    posix::StartWriteback(NativeFile::Fd(*this), static_cast<off_t>(offset), static_cast<off_t>(length));
}

void File::AdviseSequentialReading() {
    // A length of 0 reaches to the end of the file, so the hint covers all of it.
    SystemCalls().posixFadvise(NativeFile::Fd(*this), 0, 0, POSIX_FADV_SEQUENTIAL);
}

int File::Status(FileStatus& status) const {
    struct stat native {};
    if (SystemCalls().fstat(NativeFile::Fd(*this), &native) != 0) {
        return LastError();
    }
    status = posix::StatusFromStat(native);
    return kNoError;
}

int OpenForReading(const std::filesystem::path& path, Links links, File& file) {
    // O_NOFOLLOW refuses a link only as the last part of the path; links among its folders are
    // still followed.
    const int noFollow = links == Links::DoNotFollow ? O_NOFOLLOW : 0;
    // O_NONBLOCK keeps the open from waiting when the path is a pipe that has no writer.
    return Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow, file);
}

// Without O_TRUNC the old content stays until it is overwritten or Truncate cuts it.
int OpenForWriting(const std::filesystem::path& path, File& file) {
    return Open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC, file);
}

}  // namespace tomewise::platform
