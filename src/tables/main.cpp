// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-tables: a new catalogue, and its genre and shelf tables without a
// text editor.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/table_folder.h"
#include "cli/command_line.h"
#include "cli/help_language.h"
#include "cli/tool_entry.h"
#include "platform/standard_streams.h"
#include "store/file_io.h"
#include "store/folder_lock.h"
#include "store/text_encoding.h"
#include "tables/tables_help.h"
#include "texts/error_text.h"
#include "texts/system_reason.h"
#include "texts/tables_text.h"
#include "texts/tool_text.h"

namespace {

using namespace tomewise;

// Adds the tool's name in front and the line end behind, so callers pass the bare sentence.
void PrintError(const std::string& message) { WriteStandardError("tomewise-tables: " + message + "\n"); }

// Each line of the refusal goes through PrintError on its own, so a refusal of two sentences gives
// two lines that both carry the tool's name.
int Refused(const Refusal& refusal) {
    for (const std::string& line : refusal.lines) {
        PrintError(line);
    }
    return kExitProblems;
}

// For a command line that can't be understood: the message comes first, then the usage text, and
// the exit code differs from the one Refused gives. main also hands this function to RunTool.
int UsageError(const std::string& message) {
    PrintError(message);
    WriteStandardError(HelpIsRussian() ? kTablesUsageRussian : kTablesUsageEnglish);
    return kExitUsage;
}

// Singular and plural both work, but the match is exact: "genres" is accepted, while "Genres"
// gives nullopt, which Run turns into a usage error.
std::optional<TableKind> ParseKind(const std::string& word) {
    if (word == "genre" || word == "genres") {
        return TableKind::Genres;
    }
    if (word == "shelf" || word == "shelves") {
        return TableKind::Shelves;
    }
    return std::nullopt;
}

// The folder is locked against a Tomewise window while the tool changes it;
// where no lock works, the tool says so once and goes on.
std::optional<FolderLock> LockFolder(const CommandLine& line) {
    // There are three results. An error ends in nullopt with its message already printed, so
    // callers just return kExitProblems. A lock that is held, and one that is not, both come back
    // as a value, and the caller goes on with either.
    Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(line.dir);
    if (!lock.ok()) {
        PrintError(DescribeError(NamingFolder(lock.error(), line.dir)));
        if (lock.error().kind == ErrorKind::FolderLocked) {
            PrintError(kCloseWindowAndRetry);
        }
        return std::nullopt;
    }
    // The note about a missing lock is left out for a folder that refuses writes.
    if (!lock.value().Held() && !FolderRefusesWrites(line.dir)) {
        PrintError(DescribeFolderNotLockable());
    }
    return std::move(lock.value());
}

int Init(const CommandLine& line) {
    // The folder is made (and made durable) by InitCatalogue; it must be
    // there for the lock.
    if (const Expected<void> made = MakeFoldersDurably(line.dir); !made) {
        PrintError(FolderNotMade(FullPath(line.dir), SystemReason(made.error().errnum)));
        return kExitProblems;
    }
    // The lock stays in this local until the function returns, so it covers the whole of
    // InitCatalogue; a temporary would let go of it before the work began.
    std::optional<FolderLock> lock = LockFolder(line);
    if (!lock) {
        return kExitProblems;
    }
    if (Outcome<void> done = InitCatalogue(line.dir); !done.ok()) {
        return Refused(done.error());
    }
    WriteStandardOutput(CatalogueMade(FullPath(line.dir), StarterNames(TableKind::Genres).size(),
                                      StarterNames(TableKind::Shelves).size()));
    return kExitOk;
}

// Only reads, so it takes no lock. Positions count from 0, and each line is the position, a tab
// and the name, converted from the Windows-1251 of the table to UTF-8.
int List(const CommandLine& line, TableKind kind) {
    Outcome<StoredTable> table = ReadTable(line.dir, kind);
    if (!table.ok()) {
        return Refused(table.error());
    }
    std::string out;
    const std::vector<TableEntry>& entries = table.value().entries;
    for (std::size_t position = 0; position < entries.size(); ++position) {
        out += std::to_string(position) + '\t' + Cp1251ToUtf8(entries[position].name) + '\n';
    }
    // The listing is all this command produces, so a failed write makes the command fail.
    if (!WriteStandardOutput(out)) {
        PrintError(kStandardOutputFailed);
        return kExitProblems;
    }
    return kExitOk;
}

int Add(const CommandLine& line, TableKind kind, const std::string& name) {
    std::optional<FolderLock> lock = LockFolder(line);
    if (!lock) {
        return kExitProblems;
    }
    Outcome<std::size_t> added = AddEntry(line.dir, kind, name);
    if (!added.ok()) {
        return Refused(added.error());
    }
    WriteStandardOutput(EntryAdded(TableFileName(kind), TrimName(name), added.value()));
    return kExitOk;
}

int Rename(const CommandLine& line, TableKind kind, const std::string& positionText,
           const std::string& name) {
    std::int64_t position = 0;
    const char* end = positionText.data() + positionText.size();
    const auto [at, error] = std::from_chars(positionText.data(), end, position);
    // The whole word must be a number: "12x" stops at the x, so `at` falls short of `end` and it
    // is a usage error. A number too big for 64 bits passes this test, since from_chars still
    // moves past all its digits.
    if (positionText.empty() || at != end ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return UsageError(PositionNotNumber(positionText));
    }
    // from_chars leaves `position` untouched when the number doesn't fit, so without this step
    // 99999999999999999999 would go on as the initial 0 and name the first entry. The typed text
    // goes to RenameEntry beside the number, because -1 is not what the user wrote.
    if (error == std::errc::result_out_of_range) {
        position = -1;  // far outside any table
    }
    std::optional<FolderLock> lock = LockFolder(line);
    if (!lock) {
        return kExitProblems;
    }
    if (Outcome<void> done = RenameEntry(line.dir, kind, position, name, positionText); !done.ok()) {
        return Refused(done.error());
    }
    WriteStandardOutput(EntryRenamed(TableFileName(kind), positionText, TrimName(name)));
    return kExitOk;
}

// Checks run from the general to the particular: a parse error wins over a request for help, and
// help is answered before a command is demanded, so it works alone. Nothing touches the folder
// until the command, the word count and the table name have all passed.
int Run(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args, {});
    if (!line.error.empty()) {
        return UsageError(line.error);
    }
    if (line.help) {
        WriteStandardOutput(HelpIsRussian() ? kTablesHelpRussian : kTablesHelpEnglish);
        return kExitOk;
    }
    const std::vector<std::string>& words = line.operands;
    if (words.empty()) {
        return UsageError(kNoCommand);
    }
    const std::string& command = words[0];
    // The number of words counts the command itself, so "add genre Poetry" is 3; 0 marks an
    // unknown command. The exact match below is what keeps words[1] to words[3] within range, so a
    // new command needs its count here as well as its own branch.
    const std::size_t wanted = command == "init"     ? 1
                               : command == "list"   ? 2
                               : command == "add"    ? 3
                               : command == "rename" ? 4
                                                     : 0;
    if (wanted == 0) {
        return UsageError(UnknownCommand(command));
    }
    if (words.size() != wanted) {
        return UsageError(WrongArgumentCount(command));
    }
    if (command == "init") {
        return Init(line);
    }
    const std::optional<TableKind> kind = ParseKind(words[1]);
    if (!kind) {
        return UsageError(UnknownTable(words[1]));
    }
    if (command == "list") {
        return List(line, *kind);
    }
    if (command == "add") {
        return Add(line, *kind, words[2]);
    }
    // Only "rename" can get this far, since unknown commands were turned away above.
    return Rename(line, *kind, words[2], words[3]);
}

}  // namespace

int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-tables",
                              .run = [](const std::vector<std::string>& args) { return Run(args); },
                              .usageError = UsageError,
                              .leftAsItWas = kTablesUnchanged});
}
