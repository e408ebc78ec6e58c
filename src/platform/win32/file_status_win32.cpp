// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What stands under a name on Windows, whether it may be written, and the creation mask.
#include <windows.h>

#include <string>

#include "platform/file_status.h"
#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/open_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform {

namespace {

// Whether a new file can be made in `folder`, as POSIX's access(W_OK) on a
// folder tells: no rights, a write-protected disk, or a read-only share
// refuse it, whatever the folder's attributes say. The file is hidden, made
// under a name nothing stands under and gone when its handle closes.
int CheckFilesCanBeMade(const std::filesystem::path& folder) {
    const std::wstring name = L".tomewise-write-check-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::GetTickCount64());
    const HANDLE probe =
        ::CreateFileW((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Something under that very name: files can be made here all the same.
        return error == ERROR_FILE_EXISTS ? kNoError : ErrorFromWin32(error, folder / name);
    }
    ::CloseHandle(probe);
    return kNoError;
}

}  // namespace

int StatusOf(const std::filesystem::path& path, Links links, FileStatus& status) {
    // Asking for the attributes only is never refused for sharing: a file
    // another program holds with no sharing is still looked at.
    const win32::OpenedHandle opened = win32::OpenHandle(path, FILE_READ_ATTRIBUTES, kShareAll, links);
    if (opened.error != kNoError) {
        return opened.error;
    }
    const int error = win32::StatusOfHandle(opened.handle, opened.isLink, status);
    win32::SystemCalls().closeHandle(opened.handle);
    return error;
}

int CheckWriteAccess(const std::filesystem::path& path) {
    const DWORD attributes = win32::SystemCalls().getFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastError(path);
    }
    // A folder's read-only attribute does not keep files from being made in
    // it; whether they can be is learnt by making one.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return CheckFilesCanBeMade(path);
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return kAccessDenied;
    }
    // The file's access list: opening it for writing, without taking it from
    // anyone (every sharing allowed), tells.
    const HANDLE handle =
        win32::SystemCalls().createFileW(path.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError(path);
    }
    win32::SystemCalls().closeHandle(handle);
    return kNoError;
}

// Windows has no mask for the permissions of new files.
FileMode CreationMask() { return 0; }

}  // namespace tomewise::platform
