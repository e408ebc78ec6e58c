// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/catalogue_files.h"

#include <ctime>
#include <utility>

#include "store/data_files.h"

namespace tomewise {

CatalogueFiles::CatalogueFiles(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (dir_.empty()) {
        dir_ = ".";
    }
}

Expected<void> CatalogueFiles::Lock() {
    if (lock_) {
        return {};
    }
    Expected<FolderLock> lock = FolderLock::Acquire(dir_);
    if (!lock) {
        return lock.error();
    }
    lock_.emplace(std::move(lock.value()));
    return {};
}

void CatalogueFiles::NoteBookFileLoaded(bool clean, bool damaged) {
    bookFileLoadedClean_ = clean;
    if (!damaged || originalKept_) {
        pendingOriginalCopy_.clear();
    } else if (pendingOriginalCopy_.empty()) {
        pendingOriginalCopy_ = OriginalCopyName(std::time(nullptr));
    }
}

void CatalogueFiles::NoteOriginalKept() {
    originalKept_ = true;
    pendingOriginalCopy_.clear();
}

std::string OriginalCopyName(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kBookFileName) + ".damaged-" + stamp;
}

}  // namespace tomewise
