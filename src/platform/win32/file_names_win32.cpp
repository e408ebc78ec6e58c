// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Renames, links, removal and folder sync on Windows, tried again while another program holds a file.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/retry_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform {

namespace {

// FILE_INFO_BY_HANDLE_CLASS's FileRenameInfoEx (Windows 10 1709), which
// mingw-w64 10's headers do not name.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// A rename or a removal meets access denied too while another program
// holds the file.
bool HeldForAMoment(DWORD error) { return win32::HeldByAnother(error) || error == ERROR_ACCESS_DENIED; }

template <typename Call>
DWORD RetryWhileHeld(Call call) {
    return win32::RetryWhileHeld(call, HeldForAMoment);
}

// Whether `path` is a file with the read-only attribute.
bool ReadOnlyFile(const std::filesystem::path& path) {
    const DWORD attributes = win32::SystemCalls().getFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// After the tries, access denied on a file that is not read-only means
// that another program still holds it: the reason the user is told. A file
// this program may open for deletion itself is no lack of rights either:
// the holder shares it, but the system still will not replace it.
int ReplaceError(DWORD error, const std::filesystem::path& to) {
    if (error == ERROR_ACCESS_DENIED && !ReadOnlyFile(to)) {
        const HANDLE probe = win32::SystemCalls().createFileW(
            to.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            win32::SystemCalls().closeHandle(probe);
            return kTextFileBusy;
        }
        if (win32::HeldByAnother(::GetLastError())) {
            return kTextFileBusy;
        }
    }
    return ErrorFromWin32(error);
}

// The new name replaces the old one at once, with POSIX's meaning: a
// program that has the old file open (with FILE_SHARE_DELETE) keeps reading
// it. Windows 10 1709 and later, on NTFS; elsewhere an error for which
// MoveFileExW serves.
DWORD RenameByHandle(const std::filesystem::path& from, const std::filesystem::path& to) {
    const HANDLE handle = win32::SystemCalls().createFileW(
        from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return ::GetLastError();
    }
    const std::wstring& target = to.native();
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(
        buffer.data());  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes);
    const BOOL renamed = win32::SystemCalls().setFileInformationByHandle(handle, kFileRenameInfoEx, rename,
                                                                         static_cast<DWORD>(buffer.size()));
    const DWORD error = renamed != 0 ? ERROR_SUCCESS : ::GetLastError();
    win32::SystemCalls().closeHandle(handle);
    return error;
}

// Answers of the rename by handle that mean the system or the file system
// has no such rename (an older Windows, FAT, a network share, Wine).
bool RenameByHandleUnsupported(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED ||
           error == ERROR_NOT_SAME_DEVICE;
}

DWORD ReplaceOnce(const std::filesystem::path& from, const std::filesystem::path& to) {
    const DWORD error = RenameByHandle(from, to);
    if (!RenameByHandleUnsupported(error)) {
        return error;
    }
    return win32::SystemCalls().moveFileExW(from.c_str(), to.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0
               ? ERROR_SUCCESS
               : ::GetLastError();
}

DWORD RemoveOnce(const std::filesystem::path& path) {
    if (win32::SystemCalls().deleteFileW(path.c_str()) != 0) {
        return ERROR_SUCCESS;
    }
    const DWORD error = ::GetLastError();
    // A read-only file keeps its name on Windows; on POSIX a name goes
    // whatever the file's own permissions, and so it does here.
    const DWORD attributes = win32::SystemCalls().getFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        win32::SystemCalls().setFileAttributesW(
            path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) != 0) {
        if (win32::SystemCalls().deleteFileW(path.c_str()) != 0) {
            return ERROR_SUCCESS;
        }
        const DWORD second = ::GetLastError();
        win32::SystemCalls().setFileAttributesW(path.c_str(), attributes);
        return second;
    }
    return error;
}

}  // namespace

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A read-only file is not replaced, as MoveFileExW refuses it: the
    // rename by handle would take it away on some file systems.
    if (ReadOnlyFile(to)) {
        return kAccessDenied;
    }
    return ReplaceError(RetryWhileHeld([&] { return ReplaceOnce(from, to); }), to);
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move itself refuses a name that
    // is taken: one step, no look before.
    return ErrorFromWin32(RetryWhileHeld([&] {
        return win32::SystemCalls().moveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0
                   ? ERROR_SUCCESS
                   : ::GetLastError();
    }));
}

// Windows cannot swap two names: the new file is renamed over the old one.
Replacement ReplaceKeepingDisplaced(const std::filesystem::path& from, const std::filesystem::path& to) {
    return {Rename(from, to), false};
}

int ExchangeNames(const std::filesystem::path& /*a*/, const std::filesystem::path& /*b*/) {
    return kNotSupported;
}

int MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return ErrorFromWin32(win32::RetryWhileHeld(
        [&] {
            return win32::SystemCalls().createHardLinkW(name.c_str(), existing.c_str(), nullptr) != 0
                       ? ERROR_SUCCESS
                       : ::GetLastError();
        },
        win32::HeldByAnother));
}

// FAT and exFAT have no hard links; a network share may not; a volume is
// never linked across; NTFS takes 1023 names a file.
bool HardLinksUnsupported(int error) {
    return error == kNotSupported || error == kCrossDevice || error == kTooManyLinks ||
           error == kNotPermitted || error == kInvalid;
}

int RemoveFile(const std::filesystem::path& path) {
    return ErrorFromWin32(RetryWhileHeld([&] { return RemoveOnce(path); }), path);
}

int MakeDirectory(const std::filesystem::path& path) {
    return win32::SystemCalls().createDirectoryW(path.c_str(), nullptr) != 0 ? kNoError : LastError(path);
}

// NTFS journals the names of a folder; FlushFileBuffers of the file and
// MOVEFILE_WRITE_THROUGH cover what a folder's sync covers on POSIX.
int SyncDirectory(const std::filesystem::path& /*dir*/) { return kNoError; }

}  // namespace tomewise::platform
