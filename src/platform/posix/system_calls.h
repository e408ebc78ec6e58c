// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The table of function pointers through which the POSIX half makes every system call.
#pragma once

// The POSIX half's own header: the system calls it makes, as one table of
// function pointers (POSIX's own calls; those of one system alone are in
// that system's part, as linux/system_calls_linux.h). Every call of the
// half goes through SystemCalls(), so
// that a test can put its own function in place of one (to make the nth
// rename fail with a full disk, say) and put the real one back after. The
// program never changes the table.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tomewise::platform::posix {

struct SystemCallTable {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* into, std::size_t size);
    ssize_t (*write)(int fd, const void* bytes, std::size_t size);
    ssize_t (*pwrite)(int fd, const void* bytes, std::size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fstat)(int fd, struct stat* status);
    int (*stat)(const char* path, struct stat* status);
    int (*lstat)(const char* path, struct stat* status);
    int (*access)(const char* path, int mode);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* existing, const char* name);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
    int (*mkstemp)(char* pattern);
    int (*dup)(int fd);
    int (*flock)(int fd, int operation);
    int (*fcntlLock)(int fd, int command, struct flock* range);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*posixFadvise)(int fd, off_t offset, off_t length, int advice);
    mode_t (*umask)(mode_t mask);
    void* (*mmap)(void* address, std::size_t size, int protection, int flags, int fd, off_t offset);
    int (*munmap)(void* address, std::size_t size);
    int (*madvise)(void* address, std::size_t size, int advice);
};

// The table the half calls through.
SystemCallTable& SystemCalls();

// The real system calls, as the table holds them when no test has changed it.
const SystemCallTable& RealSystemCalls();

}  // namespace tomewise::platform::posix
