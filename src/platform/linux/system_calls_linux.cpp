// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real calls in the Linux part's table, each calling the C library's function.
#include "platform/linux/system_calls_linux.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <cstdio>  // renameat2

namespace tomewise::platform::linux_ {

namespace {

constexpr SystemCallTable kReal{
    .renameat2 = [](int fromDir, const char* from, int toDir, const char* to,
                    unsigned int flags) { return ::renameat2(fromDir, from, toDir, to, flags); },
    .memfdCreate = [](const char* name, unsigned int flags) { return ::memfd_create(name, flags); },
    .syncFileRange = [](int fd, off_t offset, off_t length,
                        unsigned int flags) { return ::sync_file_range(fd, offset, length, flags); },
};

constinit SystemCallTable calls = kReal;

}  // namespace

SystemCallTable& SystemCalls() { return calls; }

const SystemCallTable& RealSystemCalls() { return kReal; }

}  // namespace tomewise::platform::linux_
