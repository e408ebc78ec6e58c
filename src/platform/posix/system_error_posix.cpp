// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The portable error numbers checked against errno, and the system's words for one.
#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

namespace tomewise::platform {

// errno is passed on as the portable number, so the two must agree here.
static_assert(kNotPermitted == EPERM && kNoEntry == ENOENT && kInterrupted == EINTR && kInputOutput == EIO &&
              kNoDeviceOrAddress == ENXIO && kBadHandle == EBADF && kWouldBlock == EAGAIN &&
              kWouldBlock == EWOULDBLOCK && kNoMemory == ENOMEM && kAccessDenied == EACCES &&
              kBusy == EBUSY && kExists == EEXIST && kCrossDevice == EXDEV && kNoDevice == ENODEV &&
              kNotDirectory == ENOTDIR && kIsDirectory == EISDIR && kInvalid == EINVAL &&
              kTooManyOpenInSystem == ENFILE && kTooManyOpen == EMFILE && kTextFileBusy == ETXTBSY &&
              kFileTooLarge == EFBIG && kNoSpace == ENOSPC && kReadOnlyFileSystem == EROFS &&
              kTooManyLinks == EMLINK && kNameTooLong == ENAMETOOLONG && kNoLocks == ENOLCK &&
              kNotImplemented == ENOSYS && kTooManySymbolicLinks == ELOOP && kNotSupported == EOPNOTSUPP &&
              kNotSupported == ENOTSUP && kQuotaExceeded == EDQUOT);

std::string SystemWords(int code) { return std::strerror(code); }

}  // namespace tomewise::platform
