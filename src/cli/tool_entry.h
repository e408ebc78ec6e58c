// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The one way into every command-line tool: its streams, its arguments in UTF-8, and its last words.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "texts/program_argument_text.h"
#include "texts/tool_text.h"

namespace tomewise {

// What a tool brings to RunTool.
struct ToolEntry {
    const char* name = "";  // "tomewise-export": the start of every message
    // The tool itself, on its arguments (UTF-8); gives the exit status.
    std::function<int(std::vector<std::string>)> run;
    // Says a fault of the command line (with the usage lines after it, where
    // the tool gives them) and gives the exit status.
    std::function<int(const std::string&)> usageError;
    // Said after a failure the tool could not foresee, where it leaves the
    // catalogue as it was: "; каталог не изменён".
    const char* leftAsItWas = "";
};

// The tool's main(): prepares the standard streams, reads the arguments
// (an argument that has no UTF-8 form is a fault of the command line), runs
// the tool, and turns what escapes it (memory running out, above all) into
// a Russian line and status 1.
inline int RunTool(int argc, char** argv, const ToolEntry& tool) {
    const auto say = [&tool](const char* what) {
        WriteStandardError(std::string(tool.name) + ": " + what + tool.leftAsItWas + "\n");
    };
    try {
        PrepareStandardStreams();
        ProgramArguments args = ReadProgramArguments(argc, argv);
        if (args.unreadable != 0) {
            return tool.usageError(DescribeUnreadableArgument(args.unreadable));
        }
        return tool.run(std::move(args.values));
    } catch (const std::bad_alloc&) {
        say(kOutOfMemory);
    } catch (...) {
        say(kUnexpectedError);
    }
    return 1;
}

}  // namespace tomewise
