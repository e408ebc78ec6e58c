// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise_raw_read: the limit of a load, for scripts/bench-real.sh. Reads
// FILE into freshly mapped memory with plain reads, counts its lines, and
// prints the milliseconds it took (the process's own start and end are not
// in them), as core_benchmarks.cpp's base/ReadAndCount does.
//
//   tomewise_raw_read FILE

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tomewise_raw_read FILE\n", stderr);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* memory = ::mmap(nullptr, size + 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    char* const bytes = static_cast<char*>(memory);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::size_t lines = 0;
    const char* at = bytes;
    const char* const end = bytes + got;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++lines;
        at = static_cast<const char*>(found) + 1;
    }
    const auto finished = std::chrono::steady_clock::now();
    ::munmap(memory, size + 1);
    if (got != size) {
        std::fprintf(stderr, "%s: read %zu of %zu bytes\n", argv[1], got, size);
        return 1;
    }
    std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(finished - started).count(), lines);
    return 0;
}
