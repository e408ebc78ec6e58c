// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "cli/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/file_io.h"

namespace tomewise {

// Reads a whole regular file into memory together with its permissions. Both come from one open
// descriptor, so they belong to the same file even if the path is replaced meanwhile. Any failure
// gives an error and no partial contents.
Expected<RegularFile> ReadRegularFile(const std::filesystem::path& path, const std::string& name) {
    // The store's opener: never waits on a FIFO, keeps only regular files.
    Expected<int> opened = OpenRegularFileForReading(path, name);
    if (!opened) {
        // A directory reported as EISDIR becomes NotRegularFile; other errors pass unchanged.
        if (opened.error().kind == ErrorKind::System && opened.error().errnum == EISDIR) {
            return Error{ErrorKind::NotRegularFile, 0, name};
        }
        return opened.error();
    }
    const FileDescriptor file(opened.value());
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return Error{ErrorKind::System, errno, name};
    }
    RegularFile result;
    // The mask drops the file type and keeps the permission, set-ID and sticky bits.
    result.mode = status.st_mode & 07777;
    // The size only saves reallocations: reading goes on until read() gives 0, so a file that
    // grows meanwhile is still read to its end.
    result.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), block, sizeof block);
        // A signal came before any byte was read, so nothing is lost by trying again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Error{ErrorKind::System, errno, name};
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(block, static_cast<std::size_t>(got));
    }
    return result;
}

}  // namespace tomewise
