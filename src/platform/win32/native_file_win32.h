// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Win32 half's way into a `File`: a handle or bytes in memory, and the error of the last call.
#pragma once

// The Win32 half's way into a File: a File holds one handle, or bytes kept
// in memory (OpenBytesAsFile).

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file.h"

namespace tomewise::platform {

struct File::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Without a handle: the bytes a read gives, and how many were read.
    std::string bytes;
    std::size_t position = 0;
};

struct NativeFile {
    // A File that owns `handle`; a closed one for INVALID_HANDLE_VALUE.
    static File Adopt(HANDLE handle) {
        if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
            return File{};
        }
        auto state = std::make_unique<File::State>();
        state->handle = handle;
        return File{std::move(state)};
    }
    // A File whose reads give `bytes`.
    static File OfBytes(std::string bytes) {
        auto state = std::make_unique<File::State>();
        state->bytes = std::move(bytes);
        return File{std::move(state)};
    }
    // The handle of `file`, INVALID_HANDLE_VALUE when it is closed or in memory.
    static HANDLE Handle(const File& file) {
        return file.state_ ? file.state_->handle : INVALID_HANDLE_VALUE;
    }
};

// The portable number (platform/system_error.h) of a Win32 error code: the
// codes a catalogue meets map to the kinds POSIX gives for the same cause;
// any other is kept as kSystemCodeBase + the code.
int ErrorFromWin32(DWORD code);

// The same for a call on `path`: a path that leads through a file is
// kNotDirectory, as on POSIX, where Windows says only that it was not found.
int ErrorFromWin32(DWORD code, const std::filesystem::path& path);

// The portable number of the last failed call, and of the last failed call
// on `path`.
inline int LastError() { return ErrorFromWin32(::GetLastError()); }
inline int LastError(const std::filesystem::path& path) { return ErrorFromWin32(::GetLastError(), path); }

// Sharing modes for every file the program opens: others may read, write,
// rename and delete it meanwhile, as on POSIX, so that an open handle of
// ours never keeps a save from renaming its file into place.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace tomewise::platform
