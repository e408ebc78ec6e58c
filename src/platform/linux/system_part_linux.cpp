// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Linux's part of the POSIX half: renameat2, memfd_create, sync_file_range, the default stack and mallopt.
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cstdio>  // RENAME_NOREPLACE, RENAME_EXCHANGE

#include "platform/linux/system_calls_linux.h"
#include "platform/posix/system_part.h"

namespace tomewise::platform::posix {

int RenameAsKind(const char* from, const char* to, RenameKind kind) {
    const unsigned int flags = kind == RenameKind::NoReplace ? RENAME_NOREPLACE : RENAME_EXCHANGE;
    return linux_::SystemCalls().renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int CreateMemoryFile(const char* label) { return linux_::SystemCalls().memfdCreate(label, MFD_CLOEXEC); }

void StartWriteback(int fd, off_t offset, off_t length) {
    linux_::SystemCalls().syncFileRange(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

void SetDefaultThreadAttributes(const pthread_attr_t& attributes) {
    ::pthread_setattr_default_np(&attributes);
}

void TuneAllocator() { ::mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

}  // namespace tomewise::platform::posix
