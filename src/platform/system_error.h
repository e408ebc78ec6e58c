// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Why a system call failed, as one portable number (Linux's errno values), and its words.
#pragma once

#include <string>

namespace tomewise::platform {

// Why a system call failed, as one portable number. The numbers are Linux's
// errno values: the POSIX half passes errno on as it is (its build checks
// that the numbers agree), and the Win32 half maps its error codes to them,
// so that the same Russian reason is shown on both. A number no name below
// covers is the system's own, kept as it came; SystemWords words it.
// Every function of the layer that can fail returns one of these, or
// kNoError.
enum SystemErrorCode : int {
    kNoError = 0,
    kNotPermitted = 1,           // EPERM
    kNoEntry = 2,                // ENOENT
    kInterrupted = 4,            // EINTR
    kInputOutput = 5,            // EIO
    kNoDeviceOrAddress = 6,      // ENXIO
    kBadHandle = 9,              // EBADF
    kWouldBlock = 11,            // EAGAIN, EWOULDBLOCK
    kNoMemory = 12,              // ENOMEM
    kAccessDenied = 13,          // EACCES
    kBusy = 16,                  // EBUSY
    kExists = 17,                // EEXIST
    kCrossDevice = 18,           // EXDEV
    kNoDevice = 19,              // ENODEV
    kNotDirectory = 20,          // ENOTDIR
    kIsDirectory = 21,           // EISDIR
    kInvalid = 22,               // EINVAL
    kTooManyOpenInSystem = 23,   // ENFILE
    kTooManyOpen = 24,           // EMFILE
    kTextFileBusy = 26,          // ETXTBSY: on Windows, a sharing violation
    kFileTooLarge = 27,          // EFBIG
    kNoSpace = 28,               // ENOSPC
    kReadOnlyFileSystem = 30,    // EROFS
    kTooManyLinks = 31,          // EMLINK
    kNameTooLong = 36,           // ENAMETOOLONG
    kNoLocks = 37,               // ENOLCK
    kNotImplemented = 38,        // ENOSYS
    kTooManySymbolicLinks = 40,  // ELOOP: also a link where none may be followed
    kNotSupported = 95,          // EOPNOTSUPP, ENOTSUP
    kQuotaExceeded = 122,        // EDQUOT
};

// The system's own words for `code`, in whatever language it has them:
// for a number none of the names above covers.
std::string SystemWords(int code);

}  // namespace tomewise::platform
