// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The advisory lock on a catalogue folder that the window and the changing tools hold.
#pragma once

#include <filesystem>

#include "platform/folder_lock_primitive.h"
#include "store/error.h"

namespace tomewise {

// An advisory lock on a catalogue folder: the window holds one for as long as
// it runs, and the tools that change the folder's files take one while they
// work. It is two locks at once, each taken where the file system has it: a
// flock on the folder itself, and an fcntl lock on "bBook.tmw.lock" in the
// folder. A program whose flock is refused (a folder reached another way, a
// file system without flock for a folder) still meets the lock file's lock
// of one that has both, and one whose lock file cannot be had still meets
// the flock, so two programs never hold different kinds of lock unseen by
// each other. The kernel releases both when the process ends, however it
// ends; the lock file is made when missing and removed when the lock goes
// (on POSIX a program killed with the lock leaves it behind, empty, and the
// next lock removes it). On Windows the lock is the lock file alone. Where neither kind can be had,
// the lock is taken without holding anything (Held() is false): the program
// then works alone on trust.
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

// The name of the lock file beside the folder's flock.
inline constexpr const char* kLockFileName = "bBook.tmw.lock";

}  // namespace tomewise
