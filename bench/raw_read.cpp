// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise_raw_read: the limit of a load, for scripts/bench-real.sh. Reads
// FILE into freshly mapped memory with plain reads, counts its lines, and
// prints the milliseconds it took (the process's own start and end are not
// in them), as core_benchmarks.cpp's base/ReadAndCount does.
//
//   tomewise_raw_read FILE

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/raw_file_read.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tomewise_raw_read FILE\n", stderr);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const tomewise::bench::RawRead read = tomewise::bench::ReadIntoFreshMemory(argv[1]);
    const auto finished = std::chrono::steady_clock::now();
    if (read.error != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(read.error));
        return 1;
    }
    if (read.got != read.size) {
        std::fprintf(stderr, "%s: read %zu of %zu bytes\n", argv[1], read.got, read.size);
        return 1;
    }
    std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(finished - started).count(),
                read.lines);
    return 0;
}
