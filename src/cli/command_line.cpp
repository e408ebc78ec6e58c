// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The parse of a catalogue tool's command line: the folder, help, the tool's flags and operands; an option's
// value.
#include "cli/command_line.h"

#include <cstdlib>

#include "platform/utf8_path.h"
#include "texts/tool_text.h"

namespace tomewise {

namespace {

// "-1" is a number given as an operand, not an option.
bool IsNegativeNumber(std::string_view arg) {
    // Only what follows the first character is checked, as the caller has already seen that it is
    // "-". "-12" passes; "-1x" does not and is then tried as an option.
    return arg.size() > 1 && arg.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::set<std::string_view>& knownFlags) {
    CommandLine line;
    bool dirSeen = false;
    bool optionsEnded = false;
    auto setDir = [&line, &dirSeen](const std::string& dir) {
        if (dirSeen) {
            line.error = kFolderGivenTwice;
        } else if (dir.empty()) {
            line.error = kEmptyFolderName;
        }
        line.dir = PathFromUtf8(dir);
        dirSeen = true;
    };
    // The first error ends the loop, so no later argument can overwrite its message.
    for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        // Operands are tested first, so that after "--" even "--help" or a second "--" lands here.
        if (optionsEnded || arg == "-" || !arg.starts_with("-") || IsNegativeNumber(arg)) {
            line.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--dir" || arg == "-d") {
            if (i + 1 >= args.size()) {
                line.error = FolderExpectedAfter(arg);
            } else {
                // The next argument is the folder whatever it looks like: "--dir --help" names a
                // folder "--help". Moving `i` keeps it from being read again as an operand.
                setDir(args[++i]);
            }
        } else if (arg.starts_with("--dir=")) {
            setDir(arg.substr(6));
        } else if (knownFlags.contains(arg)) {
            line.flags.insert(arg);
        } else {
            line.error = UnknownOption(arg);
        }
    }
    return line;
}

std::optional<Expected<std::string>> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                                 const OptionName& name) {
    const std::string_view arg = args[i];
    // The "=" must stand right after the name, so "--names=x" is not taken for "--name". The size
    // test comes first to keep the index inside the argument.
    if (arg.starts_with(name.longName) && arg.size() > name.longName.size() &&
        arg[name.longName.size()] == '=') {
        return Expected<std::string>(std::string(arg.substr(name.longName.size() + 1)));
    }
    // An option without a short name has "" there, which would otherwise match an empty argument.
    if (arg != name.longName && (name.shortName.empty() || arg != name.shortName)) {
        return std::nullopt;
    }
    if (i + 1 >= args.size()) {
        return Expected<std::string>(Error{ErrorKind::MissingOptionValue, 0, std::string(arg)});
    }
    // `i` is left on the value, so the caller's own increment steps past it.
    return Expected<std::string>(args[++i]);
}

}  // namespace tomewise
