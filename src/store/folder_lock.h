// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <filesystem>

#include "store/error.h"

namespace tomewise {

// An advisory lock on a catalogue folder: the window holds one for as long as
// it runs, and the tools that change the folder's files take one while they
// work. It is a flock on the folder itself, so no lock file is left behind and
// the kernel releases it when the process ends, however it ends.
class FolderLock {
  public:
    // Takes the lock without waiting. A folder that is locked already gives
    // ErrorKind::FolderLocked; a folder that cannot be opened, the system's
    // reason.
    static Expected<FolderLock> Acquire(const std::filesystem::path& dir);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tomewise
