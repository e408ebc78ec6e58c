// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What stands under a name: its kind, permission bits, link count and identity, and the write check.
#pragma once

#include <cstdint>
#include <filesystem>

namespace tomewise::platform {

// Permission bits as POSIX numbers them (07777). Windows keeps only
// whether a file may be written.
using FileMode = std::uint32_t;

// Whether a name that is a symbolic link stands for the file it leads to
// (Follow) or for itself (DoNotFollow).
enum class Links { Follow, DoNotFollow };

// What stands under a name.
enum class FileKind { Regular, Directory, Link, Other };

// Which file stands under a name: a file replaced by another program, or
// changed in place, gets another identity. On POSIX the device and the
// inode; on Windows the volume's serial number and the file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // the last change of the bytes, in ns since 1970
    bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
    FileKind kind = FileKind::Other;
    FileMode permissions = 0;
    std::uint64_t links = 0;  // how many names the file has
    FileIdentity identity;
};

// What stands under `path` (stat, or lstat with Links::DoNotFollow); a path
// where nothing is gives kNoEntry.
int StatusOf(const std::filesystem::path& path, Links links, FileStatus& status);

// Whether `path` may be written by this program (access W_OK); kNoError or
// the reason it may not.
int CheckWriteAccess(const std::filesystem::path& path);

// The permission bits a new file does not get (the process's umask); the
// mask stays as it is.
FileMode CreationMask();

}  // namespace tomewise::platform
