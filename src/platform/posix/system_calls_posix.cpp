// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real system calls in the POSIX half's table, each calling the C library's function.
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>  // rename
#include <cstdlib>

#include "platform/posix/system_calls.h"

namespace tomewise::platform::posix {

namespace {

// Each entry calls the C library's function of the same name; small
// functions rather than the library's own addresses, since some of those
// take variable arguments or are inline wrappers.
constexpr SystemCallTable kReal{
    .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    .close = [](int fd) { return ::close(fd); },
    .read = [](int fd, void* into, std::size_t size) { return ::read(fd, into, size); },
    .write = [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); },
    .pwrite = [](int fd, const void* bytes, std::size_t size,
                 off_t offset) { return ::pwrite(fd, bytes, size, offset); },
    .fsync = [](int fd) { return ::fsync(fd); },
    .ftruncate = [](int fd, off_t size) { return ::ftruncate(fd, size); },
    .fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
    .fstat = [](int fd, struct stat* status) { return ::fstat(fd, status); },
    .stat = [](const char* path, struct stat* status) { return ::stat(path, status); },
    .lstat = [](const char* path, struct stat* status) { return ::lstat(path, status); },
    .access = [](const char* path, int mode) { return ::access(path, mode); },
    .rename = [](const char* from, const char* to) { return ::rename(from, to); },
    .link = [](const char* existing, const char* name) { return ::link(existing, name); },
    .unlink = [](const char* path) { return ::unlink(path); },
    .mkdir = [](const char* path, mode_t mode) { return ::mkdir(path, mode); },
    .mkstemp = [](char* pattern) { return ::mkstemp(pattern); },
    .dup = [](int fd) { return ::dup(fd); },
    .flock = [](int fd, int operation) { return ::flock(fd, operation); },
    .fcntlLock = [](int fd, int command, struct flock* range) { return ::fcntl(fd, command, range); },
    .lseek = [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); },
    .posixFadvise = [](int fd, off_t offset, off_t length,
                       int advice) { return ::posix_fadvise(fd, offset, length, advice); },
    .umask = [](mode_t mask) { return ::umask(mask); },
    .mmap = [](void* address, std::size_t size, int protection, int flags, int fd,
               off_t offset) { return ::mmap(address, size, protection, flags, fd, offset); },
    .munmap = [](void* address, std::size_t size) { return ::munmap(address, size); },
    .madvise = [](void* address, std::size_t size, int advice) { return ::madvise(address, size, advice); },
};

// A changeable copy of the constant kReal, so that replacing an entry here leaves the real one to
// go back to. With constinit the copy is made at compile time: the entries are in place before any
// static constructor runs, and one that makes a system call early does not meet a null pointer.
// The entries are plain pointers without a lock, so one may be replaced only while no other thread
// calls through the table.
constinit SystemCallTable calls = kReal;

}  // namespace

// Gives the one table of the process by reference, so an assignment such as SystemCalls().rename =
// other takes effect from the next call through it, in every file that calls this way. A
// replacement must be a plain function or a lambda without captures, since the entries are
// function pointers; what it has to remember, such as a count of calls, must live outside it.
SystemCallTable& SystemCalls() { return calls; }

// Const, and apart from the table in use, so it holds the real calls whatever was replaced there.
// SystemCalls().rename = RealSystemCalls().rename puts one entry back, and SystemCalls() =
// RealSystemCalls() all of them. A replacement that wants the real call should take it from here,
// since going through SystemCalls() would lead back to itself.
const SystemCallTable& RealSystemCalls() { return kReal; }

}  // namespace tomewise::platform::posix
