// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The table of function pointers through which the Win32 half makes the calls of its files.
#pragma once

// The Win32 half's own header: the calls it makes on files and folders, as
// one table of function pointers, as the POSIX half has
// (posix/system_calls.h). The files, names, temporaries, status and the
// folder lock call through SystemCalls(), so that a test can put its own
// function in place of one (to make the nth WriteFile fail, say) and put
// the real one back after. The program never changes the table.

#include <windows.h>

namespace tomewise::platform::win32 {

struct SystemCallTable {
    HANDLE(*createFileW)
    (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
     HANDLE templateFile);
    BOOL (*readFile)(HANDLE handle, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED at);
    BOOL (*writeFile)(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED at);
    BOOL (*flushFileBuffers)(HANDLE handle);
    BOOL(*setFileInformationByHandle)
    (HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size);
    BOOL (*getFileInformationByHandle)(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information);
    BOOL(*getFileInformationByHandleEx)
    (HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size);
    BOOL (*setFilePointerEx)(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
    BOOL (*moveFileExW)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL (*deleteFileW)(LPCWSTR path);
    BOOL (*createDirectoryW)(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
    BOOL (*createHardLinkW)(LPCWSTR name, LPCWSTR existing, LPSECURITY_ATTRIBUTES security);
    BOOL (*closeHandle)(HANDLE handle);
    DWORD (*getFileAttributesW)(LPCWSTR path);
    BOOL (*setFileAttributesW)(LPCWSTR path, DWORD attributes);
    BOOL(*duplicateHandle)
    (HANDLE fromProcess, HANDLE handle, HANDLE toProcess, LPHANDLE duplicate, DWORD access, BOOL inherit,
     DWORD options);
    DWORD (*getFileType)(HANDLE handle);
};

// The table the half calls through.
SystemCallTable& SystemCalls();

// The real calls, as the table holds them when no test has changed it.
const SystemCallTable& RealSystemCalls();

}  // namespace tomewise::platform::win32
