// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A `File` over a Win32 handle or bytes in memory: open, read, whole writes, truncation and sync.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/file.h"
#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/open_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform {

namespace {

// One WriteFile or ReadFile takes a DWORD of bytes.
constexpr std::size_t kLargestTransfer = 1U << 30;

int WriteAllWith(HANDLE handle, std::string_view bytes, OVERLAPPED* at) {
    std::uint64_t offset = 0;
    if (at != nullptr) {
        offset = (std::uint64_t{at->OffsetHigh} << 32) | at->Offset;
    }
    while (!bytes.empty()) {
        const auto size = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
        DWORD written = 0;
        if (at != nullptr) {
            at->Offset = static_cast<DWORD>(offset);
            at->OffsetHigh = static_cast<DWORD>(offset >> 32);
        }
        if (win32::SystemCalls().writeFile(handle, bytes.data(), size, &written, at) == 0) {
            return LastError();
        }
        if (written == 0) {  // no progress and no reason: treat as a full disk
            return kNoSpace;
        }
        bytes.remove_prefix(written);
        offset += written;
    }
    return kNoError;
}

// With Links::DoNotFollow a link is refused, as O_NOFOLLOW refuses it.
int Open(const std::filesystem::path& path, DWORD access, Links links, win32::Folders folders, File& file) {
    win32::OpenedHandle opened = win32::OpenHandle(path, access, kShareAll, links, folders);
    if (opened.error != kNoError) {
        return opened.error;
    }
    if (opened.isLink) {
        win32::SystemCalls().closeHandle(opened.handle);
        return kTooManySymbolicLinks;
    }
    file = NativeFile::Adopt(opened.handle);
    return kNoError;
}

}  // namespace

int File::Release(State* state) {
    int result = kNoError;
    if (state->handle != INVALID_HANDLE_VALUE && win32::SystemCalls().closeHandle(state->handle) == 0) {
        result = LastError();
    }
    delete state;
    return result;
}

ReadResult File::Read(char* into, std::size_t size) {
    if (!state_) {
        return {0, kBadHandle};
    }
    if (state_->handle == INVALID_HANDLE_VALUE) {
        const std::size_t got = std::min(size, state_->bytes.size() - state_->position);
        std::memcpy(into, state_->bytes.data() + state_->position, got);
        state_->position += got;
        return {got, kNoError};
    }
    DWORD got = 0;
    if (win32::SystemCalls().readFile(
            state_->handle, into, static_cast<DWORD>(std::min(size, kLargestTransfer)), &got, nullptr) == 0) {
        const DWORD error = ::GetLastError();
        // The end of a pipe whose writer has gone is its end of file.
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) {
            return {0, kNoError};
        }
        return {0, ErrorFromWin32(error)};
    }
    return {got, kNoError};
}

int File::WriteAll(std::string_view bytes) { return WriteAllWith(NativeFile::Handle(*this), bytes, nullptr); }

int File::WriteAllAt(std::string_view bytes, std::int64_t offset) {
    const HANDLE handle = NativeFile::Handle(*this);
    // A write at an offset moves a synchronous handle's position, which
    // pwrite does not: it is put back after.
    LARGE_INTEGER position{};
    if (win32::SystemCalls().setFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) == 0) {
        return LastError();
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const int error = WriteAllWith(handle, bytes, &at);
    if (win32::SystemCalls().setFilePointerEx(handle, position, nullptr, FILE_BEGIN) == 0 &&
        error == kNoError) {
        return LastError();
    }
    return error;
}

int File::Truncate(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return win32::SystemCalls().setFileInformationByHandle(NativeFile::Handle(*this), FileEndOfFileInfo, &end,
                                                           sizeof end) != 0
               ? kNoError
               : LastError();
}

int File::SetPermissions(FileMode mode) {
    const HANDLE handle = NativeFile::Handle(*this);
    FILE_BASIC_INFO basic{};
    if (win32::SystemCalls().getFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0) {
        return LastError();
    }
    // Only "may be written" has a Windows form: the read-only attribute.
    const DWORD before = basic.FileAttributes;
    if ((mode & 0222) == 0) {
        basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    }
    if (basic.FileAttributes == before) {
        return kNoError;
    }
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    // Zero times leave the file's times as they are.
    basic.CreationTime.QuadPart = 0;
    basic.LastAccessTime.QuadPart = 0;
    basic.LastWriteTime.QuadPart = 0;
    basic.ChangeTime.QuadPart = 0;
    return win32::SystemCalls().setFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0
               ? kNoError
               : LastError();
}

int File::Sync() {
    if (win32::SystemCalls().flushFileBuffers(NativeFile::Handle(*this)) != 0) {
        return kNoError;
    }
    // A handle open only for reading has nothing to flush: fsync accepts
    // one, Windows refuses it.
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED ? kNoError : ErrorFromWin32(error);
}

// Windows writes back on its own and reads ahead of a sequential reader
// without being told.
void File::StartWriteback(std::int64_t /*offset*/, std::int64_t /*length*/) {}
void File::AdviseSequentialReading() {}

int File::Status(FileStatus& status) const {
    if (state_ && state_->handle == INVALID_HANDLE_VALUE) {
        status = FileStatus{};
        status.kind = FileKind::Regular;
        status.permissions = 0444;
        status.links = 1;
        status.identity.size = static_cast<std::int64_t>(state_->bytes.size());
        return kNoError;
    }
    return win32::StatusOfHandle(NativeFile::Handle(*this), false, status);
}

int OpenForReading(const std::filesystem::path& path, Links links, File& file) {
    return Open(path, GENERIC_READ, links, win32::Folders::Open, file);
}

int OpenForWriting(const std::filesystem::path& path, File& file) {
    const int error = Open(path, GENERIC_WRITE, Links::Follow, win32::Folders::Refuse, file);
    if (error == kAccessDenied) {
        // Windows refuses a folder and a read-only file alike; a folder is
        // named as such, as POSIX names it.
        const DWORD attributes = win32::SystemCalls().getFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return kIsDirectory;
        }
    }
    return error;
}

}  // namespace tomewise::platform
