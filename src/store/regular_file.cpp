// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A regular file read whole with its permissions, never waiting on a FIFO.
#include "store/regular_file.h"

#include "platform/file.h"
#include "platform/system_error.h"
#include "store/file_io.h"

namespace tomewise {

Expected<RegularFile> ReadRegularFile(const std::filesystem::path& path, const std::string& name) {
    // The store's opener: never waits on a FIFO, keeps only regular files.
    Expected<platform::File> opened = OpenRegularFileForReading(path, name);
    if (!opened) {
        if (opened.error().kind == ErrorKind::System && opened.error().errnum == platform::kIsDirectory) {
            return Error{ErrorKind::NotRegularFile, 0, name};
        }
        return opened.error();
    }
    platform::File& file = opened.value();
    platform::FileStatus status;
    if (const int error = file.Status(status); error != platform::kNoError) {
        return Error{ErrorKind::System, error, name};
    }
    RegularFile result;
    result.mode = status.permissions;
    result.bytes.reserve(static_cast<std::size_t>(status.identity.size));
    char block[1 << 16];
    for (;;) {
        const platform::ReadResult got = file.Read(block, sizeof block);
        if (got.error != platform::kNoError) {
            return Error{ErrorKind::System, got.error, name};
        }
        if (got.bytes == 0) {
            break;
        }
        result.bytes.append(block, got.bytes);
    }
    return result;
}

}  // namespace tomewise
