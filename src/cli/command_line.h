// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The command line of a catalogue tool, and the tools' exit statuses.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tomewise {

// The command line of a catalogue tool: "--dir DIR" (also "--dir=DIR" and
// "-d DIR"), "--help" ("-h"), the tool's own flags, and the rest in order.
// Options may stand anywhere; after "--" everything is an operand, so a
// name may start with "-".
struct CommandLine {
    std::filesystem::path dir = ".";
    bool help = false;
    std::set<std::string> flags;        // the tool's flags that were given
    std::vector<std::string> operands;  // everything else, in order
    std::string error;                  // Russian (UTF-8); empty when usable
};

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::set<std::string_view>& knownFlags);

// Exit statuses of the catalogue tools.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

}  // namespace tomewise
