// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-merge: compares the catalogue with another book file and takes
// its new and changed books.

#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/help_language.h"
#include "cli/tool_entry.h"
#include "merge/catalogue_merge.h"
#include "merge/merge_help.h"
#include "platform/standard_streams.h"
#include "platform/utf8_path.h"
#include "texts/merge_text.h"

namespace {

using namespace tomewise;

void PrintError(const std::string& message) { WriteStandardError("tomewise-merge: " + message + "\n"); }

// Returns the exit status so that a caller can refuse and leave in one statement; `main` also
// hands it to RunTool for usage errors found there.
int UsageError(const std::string& message) {
    PrintError(message);
    WriteStandardError(HelpIsRussian() ? kMergeUsageRussian : kMergeUsageEnglish);
    return kExitUsage;
}

int Run(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args, {"--take-new", "--take-changed", "--add-missing"});
    // Tested before `help`, so a command line that fails to parse gets the usage text and
    // kExitUsage even if it also asks for help.
    if (!line.error.empty()) {
        return UsageError(line.error);
    }
    if (line.help) {
        WriteStandardOutput(HelpIsRussian() ? kMergeHelpRussian : kMergeHelpEnglish);
        return kExitOk;
    }
    // No operand and two or more are both refused, each with its own message, so `front()` below
    // has an element to read.
    if (line.operands.size() != 1) {
        return UsageError(line.operands.empty() ? kNoOtherFile : kOneOtherFile);
    }
    MergeRequest request;
    request.dir = line.dir;
    request.other = PathFromUtf8(line.operands.front());
    request.rules.takeNew = line.flags.contains("--take-new");
    request.rules.takeChanged = line.flags.contains("--take-changed");
    request.rules.addMissing = line.flags.contains("--add-missing");
    // Refused before MergeCatalogues runs: `--add-missing` alone stops here, while `--add-missing
    // --take-new` goes on.
    if (request.rules.addMissing && !request.rules.takeNew && !request.rules.takeChanged) {
        return UsageError(kAddMissingNeedsTake);
    }

    const MergeReport report = MergeCatalogues(request);
    // The result is kept rather than acted on at once, so the problems in `report.err` are still
    // printed when standard output fails.
    const bool written = WriteStandardOutput(report.out);
    for (const std::string& line : report.err) {
        PrintError(line);
    }
    // Overrides the report's own status: a merge that ended with 0 still exits with kExitProblems,
    // though its books may already be saved.
    if (!written) {
        PrintError(kStandardOutputFailed);
        return kExitProblems;
    }
    // The reason is already among the `report.err` lines, so only the usage text is added;
    // UsageError would need another message.
    if (report.status == kExitUsage) {
        WriteStandardError(HelpIsRussian() ? kMergeUsageRussian : kMergeUsageEnglish);
    }
    return report.status;
}

}  // namespace

int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-merge",
                              .run = [](const std::vector<std::string>& args) { return Run(args); },
                              .usageError = UsageError,
                              .leftAsItWas = kCatalogueUnchanged});
}
