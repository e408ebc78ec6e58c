// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The command line of a catalogue tool, and the tools' exit statuses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/error.h"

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

// An option that takes a value, as tomewise-export and tomewise-report read
// theirs: its long name, and its short one ("" for none).
struct OptionName {
    std::string_view longName;
    std::string_view shortName;
};

// The value of the option `name` at `args[i]`: from "--name=value", or the
// argument after "--name" or the short name, moving `i` onto it. None when
// `args[i]` is another argument; MissingOptionValue naming `args[i]` when no
// argument follows. An empty value is the caller's to refuse.
std::optional<Expected<std::string>> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                                 const OptionName& name);

// Exit statuses of the catalogue tools.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

}  // namespace tomewise
