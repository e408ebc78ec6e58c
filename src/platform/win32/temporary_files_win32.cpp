// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A save's temporary files on Windows: a fresh name, a second handle as the mark, and the claim.
#include <windows.h>

#include <random>
#include <string>

#include "platform/system_error.h"
#include "platform/temporary_files.h"
#include "platform/win32/native_file_win32.h"
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform {

namespace {

constexpr wchar_t kNameLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameTries = 100;

}  // namespace

int CreateUniqueFile(const std::filesystem::path& prefix, File& file, std::filesystem::path& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, std::size(kNameLetters) - 2);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0;
         attempt < kNameTries && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++attempt) {
        std::wstring candidate = prefix.native();
        for (int i = 0; i < 6; ++i) {
            candidate += kNameLetters[letter(random)];
        }
        // CREATE_NEW: only a name nothing stands under, so never a link's
        // target. Shared with everyone, as every file of ours is, so that
        // the handle kept by MarkInUse does not keep the rename off.
        const HANDLE handle =
            win32::SystemCalls().createFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                             kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file = NativeFile::Adopt(handle);
            name = std::filesystem::path(candidate);
            return kNoError;
        }
        error = ::GetLastError();
    }
    return ErrorFromWin32(error, prefix);
}

// The mark is a second handle open for writing: ClaimIfAbandoned asks for
// the file without sharing its writing, which Windows refuses while any
// such handle is open.
File MarkInUse(const File& file) {
    HANDLE duplicate = INVALID_HANDLE_VALUE;
    const HANDLE process = ::GetCurrentProcess();
    if (win32::SystemCalls().duplicateHandle(process, NativeFile::Handle(file), process, &duplicate, 0, FALSE,
                                             DUPLICATE_SAME_ACCESS) == 0) {
        return {};
    }
    return NativeFile::Adopt(duplicate);
}

File ClaimIfAbandoned(const std::filesystem::path& path) {
    // Reading and deleting allowed to others, writing not: a live save
    // holds the file open for writing, so the open fails while it runs. The
    // caller's removal opens for deleting, which this handle shares.
    const HANDLE handle = win32::SystemCalls().createFileW(
        path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    // A link is never claimed (nor what it leads to).
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (win32::SystemCalls().getFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ==
            0 ||
        (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        win32::SystemCalls().closeHandle(handle);
        return {};
    }
    return NativeFile::Adopt(handle);
}

}  // namespace tomewise::platform
