// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's arguments on Windows: the UTF-16 command line split and turned into UTF-8.
#include <windows.h>

#include "platform/program_arguments.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <optional>

#include "platform/win32/wide_text.h"

namespace tomewise::platform {

namespace {

struct LocalFreeDeleter {
    void operator()(LPWSTR* memory) const { ::LocalFree(static_cast<HLOCAL>(memory)); }
};

}  // namespace

// The argv a Windows program is given holds its arguments in the ANSI code
// page, where a Cyrillic name on a Western system is already "?????". The
// command line itself is UTF-16: it is split as the C run time splits it and
// every argument converted to UTF-8. `argv` serves only when Windows cannot
// hand the command line over.
ProgramArguments ReadProgramArguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreeDeleter> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
    ProgramArguments args;
    if (!wide) {
        for (int i = 1; i < argc; ++i) {
            args.values.emplace_back(argv[i]);
        }
        return args;
    }
    for (int i = 1; i < count; ++i) {
        std::optional<std::string> utf8 = win32::Utf8FromWide(wide.get()[i]);
        if (!utf8) {
            args.unreadable = static_cast<std::size_t>(i);
            return args;
        }
        args.values.push_back(std::move(*utf8));
    }
    return args;
}

}  // namespace tomewise::platform
