// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <filesystem>

#include "platform/folder_lock_primitive.h"
#include "store/error.h"

namespace tomewise {

// An advisory lock on a catalogue folder: the window holds one for as long as
// it runs, and the tools that change the folder's files take one while they
// work. It is a flock on the folder itself, so no lock file is left behind and
// the kernel releases it when the process ends, however it ends.
//
// Where the file system has no flock for a folder (an NFS home emulates
// flock with byte-range locks, which need a file open for writing), the lock
// is an fcntl lock on "bBook.tmw.lock" in the folder, made for it and removed
// when the lock goes. Where neither can be had, the lock is taken without
// holding anything (Held() is false): the program then works alone on trust.
class FolderLock {
  public:
    // Takes the lock without waiting. A folder that is locked already gives
    // ErrorKind::FolderLocked; a folder that cannot be opened, the system's
    // reason.
    static Expected<FolderLock> Acquire(const std::filesystem::path& dir);

    // The lock of the folder `dir` and, when its book file is a symbolic
    // link into another folder, of that folder too: a window there would
    // write the same file.
    static Expected<FolderLock> AcquireForCatalogue(const std::filesystem::path& dir);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False when no kind of lock works in the folder (or in the folder of
    // a linked book file).
    [[nodiscard]] bool Held() const { return held_; }

  private:
    FolderLock() = default;
    void Release();
    platform::FolderLockHold own_;     // the lock of the folder itself
    platform::FolderLockHold linked_;  // of the folder of a linked book file
    bool held_ = false;
};

// The name of the lock file where a folder cannot be flocked.
inline constexpr const char* kLockFileName = "bBook.tmw.lock";

}  // namespace tomewise
