// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The lock on a catalogue folder: how a try ended, what holds the lock, and `LockFolder`.
#pragma once

#include <filesystem>

#include "platform/file.h"

namespace tomewise::platform {

// How a try to lock a folder ended.
enum class FolderLockResult {
    Held,           // this process holds the lock now
    HeldElsewhere,  // another process holds it
    NoLockHere,     // no kind of lock works in this folder
};

// What holds a folder's lock: the open folder itself, a lock file in it, or
// both. The lock goes with it; a lock file of its own making is removed
// while still locked, so that no one takes the name's lock meanwhile and
// holds a file without a name.
class FolderLockHold {
  public:
    FolderLockHold() = default;
    FolderLockHold(FolderLockHold&& other) noexcept;
    FolderLockHold& operator=(FolderLockHold&& other) noexcept;
    FolderLockHold(const FolderLockHold&) = delete;
    FolderLockHold& operator=(const FolderLockHold&) = delete;
    ~FolderLockHold();

    void Release();

  private:
    friend int LockFolder(const std::filesystem::path&, const char*, FolderLockHold&, FolderLockResult&);
    File folder_;                     // the folder, when it is locked itself
    File lockFile_;                   // the lock file, when it is locked
    std::filesystem::path lockName_;  // its name, to remove it; empty to leave it
};

// Locks the folder `folder` without waiting, and says how that went in
// `result`; `hold` keeps a lock taken. POSIX: both a flock on the folder and
// an fcntl lock on the file `lockFileName` in it, each where it works, so
// that a program that has only one of the two still meets the other's; the
// lock file is made when missing, never opened through a link, and only a
// plain file with one name serves. Held when at least one of them is taken,
// HeldElsewhere when either is another's. Win32: the lock file, opened with
// no sharing and removed when closed. kNoError, or the reason the folder
// cannot be opened or locked.
int LockFolder(const std::filesystem::path& folder, const char* lockFileName, FolderLockHold& hold,
               FolderLockResult& result);

}  // namespace tomewise::platform
