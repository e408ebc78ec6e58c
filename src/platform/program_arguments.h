// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/error.h"

namespace tomewise {

// An argument of the command line that has no UTF-8 form (on Windows, a
// UTF-16 surrogate without its pair); `position` counts from 1 after the
// program's name.
struct UnreadableArgument {
    std::size_t position = 0;
};

// The program's arguments after its name, as UTF-8 on every system: on POSIX
// argv as it is; on Windows the command line as Windows keeps it (UTF-16),
// converted, so that no character goes through the ANSI code page and none
// is turned into "?". `argc` and `argv` are main's.
Expected<std::vector<std::string>, UnreadableArgument> ProgramArguments(int argc, char** argv);

}  // namespace tomewise
