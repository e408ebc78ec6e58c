// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The table of function pointers through which the Linux part makes its Linux-only calls.
#pragma once

// The Linux part's calls, as the POSIX half's are (posix/system_calls.h): a
// table of function pointers that a test may change, one call at a time,
// and put back after. The program never changes it.

#include <sys/types.h>

namespace tomewise::platform::linux_ {

struct SystemCallTable {
    int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned int flags);
    int (*memfdCreate)(const char* name, unsigned int flags);
    int (*syncFileRange)(int fd, off_t offset, off_t length, unsigned int flags);
};

// The table the Linux part calls through.
SystemCallTable& SystemCalls();

// The real calls, as the table holds them when no test has changed it.
const SystemCallTable& RealSystemCalls();

}  // namespace tomewise::platform::linux_
