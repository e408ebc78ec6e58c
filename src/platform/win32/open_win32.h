// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What `OpenHandle` opens on Windows: files and folders, links or what they lead to, and their status.
#pragma once

#include <windows.h>

#include <filesystem>

#include "platform/file_status.h"

namespace tomewise::platform::win32 {

// What OpenHandle opened.
struct OpenedHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    int error = 0;        // kNoError, or why nothing was opened
    bool isLink = false;  // with Links::DoNotFollow: the handle is a symbolic link or junction itself
};

// What an open may open besides files: folders too (for reading and for
// status, as POSIX opens them, so that the caller tells one by its status),
// or files alone (for writing: a folder is refused).
enum class Folders { Open, Refuse };

// CreateFileW on `path` for an existing file (or folder). A file another
// program holds for a moment without sharing is tried again (retry_win32.h).
// With Links::DoNotFollow a symbolic link or a junction under the name is
// opened itself and never what it leads to; any other reparse point (a
// OneDrive placeholder, a deduplicated file) is the file and is opened as
// such.
OpenedHandle OpenHandle(const std::filesystem::path& path, DWORD access, DWORD share, Links links,
                        Folders folders = Folders::Open);

// A FileStatus of an open handle; kNoError or why it could not be read.
int StatusOfHandle(HANDLE handle, bool isLink, FileStatus& status);

}  // namespace tomewise::platform::win32
