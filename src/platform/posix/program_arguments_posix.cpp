// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's arguments on POSIX: argv's bytes as they are.
#include "platform/program_arguments.h"

namespace tomewise::platform {

// POSIX hands a program its arguments as bytes; the tools take them as UTF-8
// and check each where it becomes a field.
ProgramArguments ReadProgramArguments(int argc, char** argv) {
    ProgramArguments args;
    for (int i = 1; i < argc; ++i) {
        args.values.emplace_back(argv[i]);
    }
    return args;
}

}  // namespace tomewise::platform
