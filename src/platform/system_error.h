// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Why a system call failed, as one portable number, and the system's own code and words behind one.
#pragma once

#include <string>

namespace tomewise::platform {

// Why a system call failed, as one portable number: one of the kinds below,
// the same on every system, or a system's own code that no kind covers.
// Each half maps its system's codes to the kinds (the POSIX half its errno
// values, the Win32 half its error codes), so that one cause is one kind on
// both and src/texts gives it one reason; the layer itself words nothing.
// The kinds are numbered as Linux numbers errno, which makes a number in a
// log easy to read (and lets Linux-only tests name errno values); the
// program relies on it nowhere.
// Every function of the layer that can fail returns one of these, or
// kNoError.
enum SystemErrorCode : int {
    kNoError = 0,
    kNotPermitted = 1,           // EPERM, ERROR_PRIVILEGE_NOT_HELD
    kNoEntry = 2,                // ENOENT, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
    kInterrupted = 4,            // EINTR
    kInputOutput = 5,            // EIO, a device's or a network's failure
    kNoDeviceOrAddress = 6,      // ENXIO
    kBadHandle = 9,              // EBADF, ERROR_INVALID_HANDLE
    kWouldBlock = 11,            // EAGAIN, EWOULDBLOCK
    kNoMemory = 12,              // ENOMEM, ERROR_NOT_ENOUGH_MEMORY
    kAccessDenied = 13,          // EACCES, ERROR_ACCESS_DENIED
    kBusy = 16,                  // EBUSY, ERROR_BUSY
    kExists = 17,                // EEXIST, ERROR_FILE_EXISTS
    kCrossDevice = 18,           // EXDEV, ERROR_NOT_SAME_DEVICE
    kNoDevice = 19,              // ENODEV
    kNotDirectory = 20,          // ENOTDIR; on Windows a path through a file
    kIsDirectory = 21,           // EISDIR
    kInvalid = 22,               // EINVAL; on Windows also a name it does not allow
    kTooManyOpenInSystem = 23,   // ENFILE
    kTooManyOpen = 24,           // EMFILE, ERROR_TOO_MANY_OPEN_FILES
    kTextFileBusy = 26,          // ETXTBSY; on Windows a sharing violation
    kFileTooLarge = 27,          // EFBIG, ERROR_FILE_TOO_LARGE
    kNoSpace = 28,               // ENOSPC, ERROR_DISK_FULL
    kReadOnlyFileSystem = 30,    // EROFS, ERROR_WRITE_PROTECT
    kTooManyLinks = 31,          // EMLINK, ERROR_TOO_MANY_LINKS
    kNameTooLong = 36,           // ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE
    kNoLocks = 37,               // ENOLCK
    kNotImplemented = 38,        // ENOSYS, ERROR_CALL_NOT_IMPLEMENTED
    kTooManySymbolicLinks = 40,  // ELOOP: also a link where none may be followed
    kNotSupported = 95,          // EOPNOTSUPP, ENOTSUP, ERROR_NOT_SUPPORTED
    kQuotaExceeded = 122,        // EDQUOT, ERROR_DISK_QUOTA_EXCEEDED
};

// A system's own code that no kind covers is kept as kSystemCodeBase plus
// the code, so that it is never taken for a kind.
inline constexpr int kSystemCodeBase = 100000;

// Which system's codes a code is.
enum class SystemCodeFamily { Errno, Win32 };

// The code a system gave, as it gave it.
struct SystemCode {
    SystemCodeFamily family;
    long long code;
};

// The system's own code behind `error`, a number no kind names: the code
// kept above kSystemCodeBase, or a number below it taken as the C library's
// errno value as it stands.
SystemCode OwnCode(int error);

// The system's own words for the code behind `error` (OwnCode), in the
// language the system has them in, without a period at the end; empty when
// the system has none.
std::string SystemWords(int error);

}  // namespace tomewise::platform
