// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The limit of a load: a file read with plain reads into freshly mapped memory, its lines counted.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace tomewise::bench {

struct RawRead {
    int error = 0;          // errno of the open, fstat or mmap that failed; 0 when read
    std::size_t size = 0;   // the file's size
    std::size_t got = 0;    // the bytes read
    std::size_t lines = 0;  // line feeds among them
};

// Reads the file at `path` into fresh anonymous memory, as a start-up's
// read does (the kernel zeroes every page), and counts its line feeds.
inline RawRead ReadIntoFreshMemory(const char* path) {
    RawRead result;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        result.error = errno;
        if (fd >= 0) ::close(fd);
        return result;
    }
    result.size = static_cast<std::size_t>(status.st_size);
    void* memory =
        ::mmap(nullptr, result.size + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    char* const bytes = static_cast<char*>(memory);
    while (result.got < result.size) {
        const ssize_t n = ::read(fd, bytes + result.got, result.size - result.got);
        if (n <= 0) break;
        result.got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const char* at = bytes;
    const char* const end = bytes + result.got;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++result.lines;
        at = static_cast<const char*>(found) + 1;
    }
    ::munmap(memory, result.size + 1);
    return result;
}

}  // namespace tomewise::bench
