// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// errno values mapped to the portable numbers, and the system's own code and words behind one.
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix/native_file.h"
#include "platform/system_error.h"

namespace tomewise::platform {

namespace {

// Each errno value the program meets and its kind. Some systems give two
// names one value (EAGAIN and EWOULDBLOCK, ENOTSUP and EOPNOTSUPP), which a
// table holds where a switch could not.
constexpr std::pair<int, int> kErrnoKinds[] = {
    {EPERM, kNotPermitted},
    {ENOENT, kNoEntry},
    {EINTR, kInterrupted},
    {EIO, kInputOutput},
    {ENXIO, kNoDeviceOrAddress},
    {EBADF, kBadHandle},
    {EAGAIN, kWouldBlock},
    {EWOULDBLOCK, kWouldBlock},
    {ENOMEM, kNoMemory},
    {EACCES, kAccessDenied},
    {EBUSY, kBusy},
    {EEXIST, kExists},
    {EXDEV, kCrossDevice},
    {ENODEV, kNoDevice},
    {ENOTDIR, kNotDirectory},
    {EISDIR, kIsDirectory},
    {EINVAL, kInvalid},
    {ENFILE, kTooManyOpenInSystem},
    {EMFILE, kTooManyOpen},
    {ETXTBSY, kTextFileBusy},
    {EFBIG, kFileTooLarge},
    {ENOSPC, kNoSpace},
    {EROFS, kReadOnlyFileSystem},
    {EMLINK, kTooManyLinks},
    {ENAMETOOLONG, kNameTooLong},
    {ENOLCK, kNoLocks},
    {ENOSYS, kNotImplemented},
    {ELOOP, kTooManySymbolicLinks},
    {EOPNOTSUPP, kNotSupported},
    {ENOTSUP, kNotSupported},
    {EDQUOT, kQuotaExceeded},
};

}  // namespace

int ErrorFromErrno(int error) {
    if (error == 0) {
        return kNoError;
    }
    for (const auto& [value, kind] : kErrnoKinds) {
        if (value == error) {
            return kind;
        }
    }
    return kSystemCodeBase + error;
}

SystemCode OwnCode(int error) {
    return {SystemCodeFamily::Errno, error >= kSystemCodeBase ? error - kSystemCodeBase : error};
}

std::string SystemWords(int error) { return std::strerror(static_cast<int>(OwnCode(error).code)); }

}  // namespace tomewise::platform
