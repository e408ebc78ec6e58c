// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What a folder lock's hold does alike on every system: it moves, and it lets
// go when it ends. Release itself is each half's.
#include <utility>

#include "platform/folder_lock_primitive.h"

namespace tomewise::platform {

FolderLockHold::FolderLockHold(FolderLockHold&& other) noexcept { *this = std::move(other); }

FolderLockHold& FolderLockHold::operator=(FolderLockHold&& other) noexcept {
    if (this != &other) {
        Release();
        folder_ = std::move(other.folder_);
        lockFile_ = std::move(other.lockFile_);
        lockName_ = std::exchange(other.lockName_, {});
    }
    return *this;
}

FolderLockHold::~FolderLockHold() { Release(); }

}  // namespace tomewise::platform
