// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder lock on Windows: a lock file opened with no sharing and removed when closed.
#include <windows.h>

#include <utility>

#include "platform/folder_lock_primitive.h"
#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/retry_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform {

namespace {

// A lock file that another holder is just closing is on its way out, and
// Windows refuses it as access denied for that moment.
constexpr DWORD kPendingPauses[] = {10, 30, 60};

}  // namespace

// The lock file was opened to be deleted on close: closing it removes it,
// while it is still held, in one step.
void FolderLockHold::Release() {
    lockFile_.Close();
    lockName_.clear();
    folder_.Close();
}

// A folder handle cannot be locked on Windows, so the lock is the file
// itself: opened with no sharing at all, no other process can open it while
// this one holds it, on a local disk and on a network share alike, and
// Windows closes it (and so removes it) when the process ends in any way.
int LockFolder(const std::filesystem::path& folder, const char* lockFileName, FolderLockHold& hold,
               FolderLockResult& result) {
    const DWORD attributes = win32::SystemCalls().getFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastError(folder);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return kNotDirectory;
    }
    const std::filesystem::path name = folder / lockFileName;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD error = win32::RetryAfterPauses(
        kPendingPauses,
        [&] {
            // Never through a link: a reparse point under the name is opened
            // itself, and then refused.
            handle = win32::SystemCalls().createFileW(
                name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            return handle != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : ::GetLastError();
        },
        [](DWORD failed) { return failed == ERROR_ACCESS_DENIED; });
    if (handle != INVALID_HANDLE_VALUE) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (win32::SystemCalls().getFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag,
                                                              sizeof tag) != 0 &&
            (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
            // Not ours to delete: the delete on close is taken back.
            FILE_DISPOSITION_INFO keep{};
            keep.DeleteFile = FALSE;
            win32::SystemCalls().setFileInformationByHandle(handle, FileDispositionInfo, &keep, sizeof keep);
            win32::SystemCalls().closeHandle(handle);
            result = FolderLockResult::NoLockHere;
            return kNoError;
        }
        hold.Release();
        hold.lockFile_ = NativeFile::Adopt(handle);
        hold.lockName_ = name;
        result = FolderLockResult::Held;
        return kNoError;
    }
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        result = FolderLockResult::HeldElsewhere;
        return kNoError;
    }
    // A folder where no file can be made (read-only media, no rights) has
    // no lock; the caller says so and goes on, as on POSIX.
    result = FolderLockResult::NoLockHere;
    return kNoError;
}

}  // namespace tomewise::platform
