// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Opening an existing file or folder on Windows, links told apart, and a handle's `FileStatus`.
#include "platform/win32/open_win32.h"

#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/retry_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform::win32 {

namespace {

// 100 ns steps from 1601 to 1970.
constexpr std::int64_t kFileTimeTo1970 = 116'444'736'000'000'000;

std::int64_t NanosecondsSince1970(const FILETIME& time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return (ticks - kFileTimeTo1970) * 100;
}

bool IsLinkTag(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (SystemCalls().getFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) == 0) {
        return false;
    }
    // A name surrogate stands for another name: a symbolic link, a junction.
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           IsReparseTagNameSurrogate(tag.ReparseTag);
}

}  // namespace

namespace {

HANDLE CreateExisting(const std::filesystem::path& path, DWORD access, DWORD share, DWORD flags) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD error = RetryWhileHeld(
        [&] {
            handle = SystemCalls().createFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags,
                                               nullptr);
            return handle != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : ::GetLastError();
        },
        HeldByAnother);
    ::SetLastError(error);
    return handle;
}

}  // namespace

OpenedHandle OpenHandle(const std::filesystem::path& path, DWORD access, DWORD share, Links links,
                        Folders folders) {
    const DWORD flags = folders == Folders::Open ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
    OpenedHandle opened;
    if (links == Links::DoNotFollow) {
        opened.handle = CreateExisting(path, access, share, flags | FILE_FLAG_OPEN_REPARSE_POINT);
        if (opened.handle == INVALID_HANDLE_VALUE) {
            opened.error = LastError(path);
            return opened;
        }
        if (IsLinkTag(opened.handle)) {
            opened.isLink = true;
            return opened;
        }
        // Not a link: opened as the file it is only when it is no reparse
        // point at all; a placeholder is opened again, the ordinary way, so
        // that its bytes come.
        BY_HANDLE_FILE_INFORMATION information{};
        if (SystemCalls().getFileInformationByHandle(opened.handle, &information) != 0 &&
            (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return opened;
        }
        SystemCalls().closeHandle(opened.handle);
    }
    opened.handle = CreateExisting(path, access, share, flags);
    if (opened.handle == INVALID_HANDLE_VALUE) {
        opened.error = LastError(path);
    }
    return opened;
}

int StatusOfHandle(HANDLE handle, bool isLink, FileStatus& status) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (SystemCalls().getFileInformationByHandle(handle, &information) == 0) {
        // A pipe or a console has no such information.
        if (SystemCalls().getFileType(handle) != FILE_TYPE_DISK) {
            status = FileStatus{};
            status.kind = FileKind::Other;
            status.links = 1;
            return kNoError;
        }
        return LastError();
    }
    status = FileStatus{};
    if (isLink) {
        status.kind = FileKind::Link;
    } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.kind = FileKind::Directory;
    } else if (SystemCalls().getFileType(handle) == FILE_TYPE_DISK &&
               (information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0) {
        status.kind = FileKind::Regular;
    } else {
        status.kind = FileKind::Other;
    }
    // Windows keeps only whether the file may be written; a folder's
    // read-only attribute means nothing to its files.
    const bool readOnly =
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 && status.kind != FileKind::Directory;
    status.permissions = status.kind == FileKind::Directory ? 0777 : (readOnly ? 0444 : 0666);
    status.links = information.nNumberOfLinks;
    // The CRT's stat gives every file the inode 0; the file index with the
    // volume's serial number is what tells one file from another.
    status.identity.device = information.dwVolumeSerialNumber;
    status.identity.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    status.identity.size = static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) |
                                                     information.nFileSizeLow);
    status.identity.modifiedNs = NanosecondsSince1970(information.ftLastWriteTime);
    return kNoError;
}

}  // namespace tomewise::platform::win32
