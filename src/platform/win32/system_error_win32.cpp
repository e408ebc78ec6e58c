// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Win32 error codes mapped to the portable numbers, and the system's own code and words behind one.
#include <windows.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/wide_text.h"

namespace tomewise::platform {

namespace {

// Codes of newer Windows headers than mingw-w64 10 has.
constexpr DWORD kErrorDirectoryNotSupported = 336;
constexpr DWORD kErrorStoppedOnSymlink = 681;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

}  // namespace

int ErrorFromWin32(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return kNoError;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_DELETE_PENDING:  // a name on its way out
            return kNoEntry;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
            return kAccessDenied;
        case ERROR_PRIVILEGE_NOT_HELD:
            return kNotPermitted;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return kTextFileBusy;  // held by another program, as a running program is on POSIX
        case ERROR_BUSY:
        case ERROR_PIPE_BUSY:
            return kBusy;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return kNoSpace;
        case kErrorDiskQuotaExceeded:
            return kQuotaExceeded;
        case ERROR_WRITE_PROTECT:
            return kReadOnlyFileSystem;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return kExists;
        // Windows says "the directory name is invalid" where a folder was
        // needed and a file stood (ENOTDIR); a folder where a file was needed
        // is ERROR_DIRECTORY_NOT_SUPPORTED, or ERROR_ACCESS_DENIED, which the
        // calls that meet it tell apart by looking.
        case ERROR_DIRECTORY:
            return kNotDirectory;
        case kErrorDirectoryNotSupported:
            return kIsDirectory;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            return kInvalid;
        case ERROR_FILENAME_EXCED_RANGE:
            return kNameTooLong;
        case ERROR_NOT_SAME_DEVICE:
            return kCrossDevice;
        case ERROR_TOO_MANY_LINKS:
            return kTooManyLinks;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return kNotSupported;
        case ERROR_CALL_NOT_IMPLEMENTED:
            return kNotImplemented;
        case ERROR_TOO_MANY_OPEN_FILES:
            return kTooManyOpen;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT:
            return kNoMemory;
        case ERROR_INVALID_HANDLE:
            return kBadHandle;
        case ERROR_CANT_RESOLVE_FILENAME:
        case kErrorStoppedOnSymlink:
            return kTooManySymbolicLinks;
        case ERROR_FILE_TOO_LARGE:
            return kFileTooLarge;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETNAME_DELETED:
            return kInputOutput;
        default:
            // Codes are small numbers; anything past what an int holds is
            // no file's error the program could tell apart anyway.
            return code < static_cast<DWORD>(INT_MAX - kSystemCodeBase)
                       ? kSystemCodeBase + static_cast<int>(code)
                       : kInputOutput;
    }
}

namespace {

// Whether a folder of `path` above its last name is a file: Windows says
// "the path was not found" where POSIX says that a part of it is no folder.
bool PassesThroughAFile(const std::filesystem::path& path) {
    for (std::filesystem::path above = path.parent_path(); !above.empty() && above != above.root_path();
         above = above.parent_path()) {
        const DWORD attributes = ::GetFileAttributesW(above.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        }
    }
    return false;
}

}  // namespace

int ErrorFromWin32(DWORD code, const std::filesystem::path& path) {
    const int error = ErrorFromWin32(code);
    if ((error == kNoEntry || error == kNotDirectory || error == kInvalid) && PassesThroughAFile(path)) {
        return kNotDirectory;
    }
    return error;
}

namespace {

// Windows' own words for a Win32 code: in Russian where the system has
// them, as the program's every text is, else in the system's own language.
std::string WindowsWords(DWORD code) {
    for (const DWORD language : {static_cast<DWORD>(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)), DWORD{0}}) {
        wchar_t words[512] = {};
        const DWORD size =
            ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             language, words, static_cast<DWORD>(std::size(words)), nullptr);
        if (size == 0) {
            continue;
        }
        std::wstring_view text(words, size);
        while (!text.empty() &&
               (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
            text.remove_suffix(1);
        }
        if (std::optional<std::string> utf8 = win32::Utf8FromWide(text)) {
            return *utf8;
        }
    }
    return {};
}

}  // namespace

// A number below the base is the C library's errno value, as the CRT has it.
SystemCode OwnCode(int error) {
    if (error >= kSystemCodeBase) {
        return {SystemCodeFamily::Win32, error - kSystemCodeBase};
    }
    return {SystemCodeFamily::Errno, error};
}

std::string SystemWords(int error) {
    const SystemCode own = OwnCode(error);
    if (own.family == SystemCodeFamily::Win32) {
        return WindowsWords(static_cast<DWORD>(own.code));
    }
    return std::strerror(static_cast<int>(own.code));
}

}  // namespace tomewise::platform
