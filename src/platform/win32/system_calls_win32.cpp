// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real calls in the Win32 half's table, each calling the system's function.
#include "platform/win32/system_calls_win32.h"

namespace tomewise::platform::win32 {

namespace {

// Each entry calls the system's function of the same name; small functions
// rather than the system's own addresses, whose calling convention and
// import thunks are the system's.
constexpr SystemCallTable kReal{
    .createFileW =
        [](LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
           DWORD flags, HANDLE templateFile) {
            // None of these lambdas captures anything, so each converts to the plain function
            // pointer its table entry needs. The result goes back unchanged, and failure here is
            // INVALID_HANDLE_VALUE, not null. Nothing runs after the call, so GetLastError still
            // tells its reason.
            return ::CreateFileW(path, access, share, security, disposition, flags, templateFile);
        },
    .readFile = [](HANDLE handle, LPVOID into, DWORD size, LPDWORD got,
                   LPOVERLAPPED at) { return ::ReadFile(handle, into, size, got, at); },
    .writeFile = [](HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written,
                    LPOVERLAPPED at) { return ::WriteFile(handle, bytes, size, written, at); },
    .flushFileBuffers = [](HANDLE handle) { return ::FlushFileBuffers(handle); },
    .setFileInformationByHandle =
        [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
            // `size` counts the bytes of the structure that `kind` selects. The two must match,
            // and nothing here checks them.
            return ::SetFileInformationByHandle(handle, kind, information, size);
        },
    .getFileInformationByHandle =
        [](HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information) {
            return ::GetFileInformationByHandle(handle, information);
        },
    .getFileInformationByHandleEx =
        [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
            return ::GetFileInformationByHandleEx(handle, kind, information, size);
        },
    .setFilePointerEx = [](HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position,
                           DWORD method) { return ::SetFilePointerEx(handle, distance, position, method); },
    .moveFileExW = [](LPCWSTR from, LPCWSTR to, DWORD flags) { return ::MoveFileExW(from, to, flags); },
    .deleteFileW = [](LPCWSTR path) { return ::DeleteFileW(path); },
    .createDirectoryW = [](LPCWSTR path,
                           LPSECURITY_ATTRIBUTES security) { return ::CreateDirectoryW(path, security); },
    .createHardLinkW =
        [](LPCWSTR name, LPCWSTR existing, LPSECURITY_ATTRIBUTES security) {
            // The new name comes first and the existing file second, the reverse of moveFileExW's
            // order. Both have the same type, so a swap would still compile.
            return ::CreateHardLinkW(name, existing, security);
        },
    .closeHandle = [](HANDLE handle) { return ::CloseHandle(handle); },
    .getFileAttributesW = [](LPCWSTR path) { return ::GetFileAttributesW(path); },
    .setFileAttributesW = [](LPCWSTR path,
                             DWORD attributes) { return ::SetFileAttributesW(path, attributes); },
    .duplicateHandle =
        [](HANDLE fromProcess, HANDLE handle, HANDLE toProcess, LPHANDLE duplicate, DWORD access,
           BOOL inherit, DWORD options) {
            // `handle` belongs to `fromProcess`, and the duplicate is valid in `toProcess`.
            // Windows ignores `access` when `options` holds DUPLICATE_SAME_ACCESS, which is why
            // MarkInUse can pass 0.
            return ::DuplicateHandle(fromProcess, handle, toProcess, duplicate, access, inherit, options);
        },
    .getFileType = [](HANDLE handle) { return ::GetFileType(handle); },
};

// A copy of kReal, so replacing an entry here leaves the original to restore from. constinit has
// it filled before any dynamic initializer runs. No lock guards it: an entry must not be replaced
// while another thread may be calling through it.
constinit SystemCallTable calls = kReal;

}  // namespace

// Hands out the table itself, so a replaced entry takes effect at the next call made through this
// reference. A caller that kept a copy would miss the change.
SystemCallTable& SystemCalls() { return calls; }

// Assigning one entry from here to SystemCalls() undoes one replacement; assigning the whole table
// undoes them all.
const SystemCallTable& RealSystemCalls() { return kReal; }

}  // namespace tomewise::platform::win32
