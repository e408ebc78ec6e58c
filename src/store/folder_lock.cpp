// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Taking a catalogue folder's lock one way or the other, and what a held lock tells.
#include "store/folder_lock.h"

#include <utility>

#include "platform/system_error.h"
#include "store/catalogue_file_names.h"
#include "store/file_io.h"

namespace tomewise {

namespace {

// Locks `folder` one way or the other, into `hold`: true when held, false
// when no kind of lock works there.
Expected<bool> LockOne(const std::filesystem::path& folder, platform::FolderLockHold& hold) {
    platform::FolderLockResult result = platform::FolderLockResult::NoLockHere;
    if (const int error = platform::LockFolder(folder, kLockFileName, hold, result);
        error != platform::kNoError) {
        return Error{ErrorKind::System, error, folder.string()};
    }
    switch (result) {
        case platform::FolderLockResult::Held:
            return true;
        case platform::FolderLockResult::HeldElsewhere:
            // A lock held by another is an outcome, not a system failure, so the error number is 0
            // and the kind alone tells it.
            return Error{ErrorKind::FolderLocked, 0, folder.string()};
        case platform::FolderLockResult::NoLockHere:
            break;
    }
    return false;
}

}  // namespace

Expected<FolderLock> FolderLock::Acquire(const std::filesystem::path& dir) {
    // An empty path, which parent_path() gives for a bare file name, stands for the current
    // folder.
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    FolderLock lock;
    Expected<bool> taken = LockOne(folder, lock.own_);
    if (!taken) {
        return taken.error();
    }
    // No working lock is still a success: the caller gets a FolderLock whose Held() is false.
    lock.held_ = taken.value();
    return lock;
}

Expected<FolderLock> FolderLock::AcquireForCatalogue(const std::filesystem::path& dir) {
    Expected<FolderLock> lock = Acquire(dir);
    if (!lock) {
        return lock;
    }
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    const std::filesystem::path real = FileBehindLinks(folder / kBookFileName);
    if (real == folder / kBookFileName) {
        return lock;
    }
    std::error_code error;
    const std::filesystem::path realFolder = real.parent_path();
    // Compares the folders themselves, not their spelling: a link to another file in the same
    // folder needs no second lock, and a second flock through a new descriptor could clash with
    // the one in own_.
    if (std::filesystem::equivalent(realFolder, folder, error) || error) {
        return lock;
    }
    FolderLock& held = lock.value();
    Expected<bool> taken = LockOne(realFolder, held.linked_);
    if (!taken) {
        // Leaving here destroys `lock`, and its destructor lets go of the first folder, so a
        // failure never leaves the catalogue half locked.
        return taken.error();
    }
    // A window in the folder of the real file would not be noticed either.
    held.held_ = held.held_ && taken.value();
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept { *this = std::move(other); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        own_ = std::move(other.own_);
        linked_ = std::move(other.linked_);
        // The source must stop reporting a lock it has handed over.
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

// Also runs on holds that were never taken or have been moved from, by way of the move constructor
// and the destructor.
void FolderLock::Release() {
    own_.Release();
    linked_.Release();
    held_ = false;
}

FolderLock::~FolderLock() { Release(); }

}  // namespace tomewise
