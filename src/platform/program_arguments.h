// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's arguments after its name as UTF-8, and where one had no UTF-8 form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tomewise::platform {

// The program's arguments after its name, as UTF-8.
struct ProgramArguments {
    std::vector<std::string> values;
    // The position (from 1) of the first argument that has no UTF-8 form
    // (on Windows, a UTF-16 surrogate without its pair), 0 when every one
    // was read; `values` then holds those before it.
    std::size_t unreadable = 0;
};

// On POSIX argv as it is; on Windows the command line as Windows keeps it
// (UTF-16), converted, so that no character goes through the ANSI code page
// and none is turned into "?". `argc` and `argv` are main's.
ProgramArguments ReadProgramArguments(int argc, char** argv);

}  // namespace tomewise::platform

// The layers above name these as the program's own, without the layer.
namespace tomewise {
using platform::ProgramArguments;
using platform::ReadProgramArguments;
}  // namespace tomewise
