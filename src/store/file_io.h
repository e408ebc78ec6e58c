// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "store/error.h"

namespace tomewise {

// Closes a descriptor when it goes out of scope, unless closed before.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }
    // Closes now and reports the result: 0 or the errno of close.
    int Close() {
        int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Opens `path` for reading without ever blocking (a FIFO does not wait for
// a writer) and keeps it only when it is a regular file. A directory gives
// EISDIR; a FIFO, a device or a socket ErrorKind::NotRegularFile. `name` is
// the file's name in the error.
Expected<int> OpenRegularFileForReading(const std::filesystem::path& path, const std::string& name);

// The whole contents of one regular file.
Expected<std::string> ReadWholeFile(const std::filesystem::path& path);

// The file a save must replace: a symbolic link is written through, so that
// the file it points to gets the new bytes and the link stays. A link that
// points nowhere is replaced itself.
std::filesystem::path FileBehindLinks(const std::filesystem::path& target);

// Refuses, as `name`, a path (links followed) that exists and is not a
// regular file: a directory gives EISDIR, anything else
// ErrorKind::NotRegularFile. A path that does not exist passes.
Expected<void> CheckReplaceable(const std::filesystem::path& path, const std::string& name);

// Syncs the directory entry of a rename or a link, as `name`'s
// ErrorKind::FolderNotSynced when it fails.
Expected<void> SyncDirectory(const std::filesystem::path& dir, const std::string& name);

// Replaces `target` with `bytes` so that it is either wholly the old file or
// wholly the new one: the bytes go to a fresh temporary file beside it, are
// synced, and the temporary file is renamed over the target; then the
// directory is synced. Temporary files of the target that killed saves left
// behind are removed first. A target that is a symbolic link is written
// through: the file it points to is replaced and the link stays; a target
// that is not a regular file is never replaced. Errors name the target by
// its file name. After a failure the temporary file is gone and the target
// is as it was, except for ErrorKind::FolderNotSynced: then the new file is
// in place but may not survive a crash.
Expected<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

// Bytes handed over piece by piece: the function gives `put` every piece in
// order, and stops with false as soon as `put` returns false.
using BytePieces = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// WriteFileAtomically for bytes that come in pieces, so that they need
// never be held whole.
Expected<void> WriteFileAtomically(const std::filesystem::path& target, const BytePieces& pieces,
                                   mode_t mode);

// Rewrites the regular file `target` (links followed) in place, for a folder
// where no new file can be made: the bytes, made in full before, go in with
// one write from the start, the file is cut to their length and synced. Not
// atomic: a crash half-way leaves a mixture of old and new bytes.
Expected<void> RewriteInPlace(const std::filesystem::path& target, std::string_view bytes);

// Gives the file `existing` a second name `copy` in the same folder, or, where
// the file system has no hard links, writes a copy of its bytes there; the
// copy keeps the file's permissions. With `replace` an earlier `copy` is
// replaced atomically; without it an existing `copy` is never touched and
// gives EEXIST. Errors name `copy` by its file name.
//
// A new name is made durable by syncing the folder. `FolderSync::ByNextWrite`
// leaves that to the atomic write that follows in the same folder, whose
// sync of the folder covers the name as well: a crash before it leaves at
// worst the old name, never a file without its bytes.
enum class FolderSync { Now, ByNextWrite };
Expected<void> KeepCopy(const std::filesystem::path& existing, const std::filesystem::path& copy,
                        bool replace, FolderSync sync = FolderSync::Now);

}  // namespace tomewise
