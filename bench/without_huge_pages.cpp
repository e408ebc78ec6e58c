// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise_without_huge_pages: runs a command with transparent huge pages
// turned off for it and its children (PR_SET_THP_DISABLE), for
// scripts/bench-real.sh to measure the program with and without them at
// the cost of one exec.
//
//   tomewise_without_huge_pages COMMAND [ARGUMENT ...]

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tomewise_without_huge_pages COMMAND [ARGUMENT ...]\n", stderr);
        return 2;
    }
    if (::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::perror("prctl(PR_SET_THP_DISABLE)");
        return 1;
    }
    ::execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
