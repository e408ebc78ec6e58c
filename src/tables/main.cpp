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

namespace {

using namespace tomewise;

void PrintError(const std::string& message) { WriteStandardError("tomewise-tables: " + message + "\n"); }

int Refused(const Refusal& refusal) {
    for (const std::string& line : refusal.lines) {
        PrintError(line);
    }
    return kExitProblems;
}

int UsageError(const std::string& message) {
    PrintError(message);
    WriteStandardError(HelpIsRussian() ? kTablesUsageRussian : kTablesUsageEnglish);
    return kExitUsage;
}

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
    Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(line.dir);
    if (!lock.ok()) {
        PrintError(DescribeError(NamingFolder(lock.error(), line.dir)));
        if (lock.error().kind == ErrorKind::FolderLocked) {
            PrintError("закройте окно Tomewise с этим каталогом и повторите");
        }
        return std::nullopt;
    }
    if (!lock.value().Held() && !FolderRefusesWrites(line.dir)) {
        PrintError(DescribeFolderNotLockable());
    }
    return std::move(lock.value());
}

int Init(const CommandLine& line) {
    // The folder is made (and made durable) by InitCatalogue; it must be
    // there for the lock.
    if (const Expected<void> made = MakeFoldersDurably(line.dir); !made) {
        PrintError("не удалось создать папку " + FullPath(line.dir) + ": " +
                   SystemReason(made.error().errnum));
        return kExitProblems;
    }
    std::optional<FolderLock> lock = LockFolder(line);
    if (!lock) {
        return kExitProblems;
    }
    if (Outcome<void> done = InitCatalogue(line.dir); !done.ok()) {
        return Refused(done.error());
    }
    WriteStandardOutput("Создан новый каталог в папке " + FullPath(line.dir) + ": книг 0, жанров " +
                        std::to_string(StarterNames(TableKind::Genres).size()) + ", полок " +
                        std::to_string(StarterNames(TableKind::Shelves).size()) + ".\n");
    return kExitOk;
}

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
    if (!WriteStandardOutput(out)) {
        PrintError("не удалось записать на стандартный вывод");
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
    WriteStandardOutput(std::string(TableFileName(kind)) + ": «" + TrimName(name) +
                        "» добавлено на позицию " + std::to_string(added.value()) + ".\n");
    return kExitOk;
}

int Rename(const CommandLine& line, TableKind kind, const std::string& positionText,
           const std::string& name) {
    std::int64_t position = 0;
    const char* end = positionText.data() + positionText.size();
    const auto [at, error] = std::from_chars(positionText.data(), end, position);
    if (positionText.empty() || at != end ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return UsageError("позиция должна быть числом: " + positionText);
    }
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
    WriteStandardOutput(std::string(TableFileName(kind)) + ": позиция " + positionText + " теперь «" +
                        TrimName(name) + "».\n");
    return kExitOk;
}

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
        return UsageError("не указана команда");
    }
    const std::string& command = words[0];
    const std::size_t wanted = command == "init"     ? 1
                               : command == "list"   ? 2
                               : command == "add"    ? 3
                               : command == "rename" ? 4
                                                     : 0;
    if (wanted == 0) {
        return UsageError("неизвестная команда: " + command);
    }
    if (words.size() != wanted) {
        return UsageError("неверное число аргументов команды " + command);
    }
    if (command == "init") {
        return Init(line);
    }
    const std::optional<TableKind> kind = ParseKind(words[1]);
    if (!kind) {
        return UsageError("неизвестная таблица: " + words[1] + " (нужно genre или shelf)");
    }
    if (command == "list") {
        return List(line, *kind);
    }
    if (command == "add") {
        return Add(line, *kind, words[2]);
    }
    return Rename(line, *kind, words[2], words[3]);
}

}  // namespace

int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-tables",
                              .run = [](const std::vector<std::string>& args) { return Run(args); },
                              .usageError = UsageError,
                              .leftAsItWas = "; таблицы не изменены"});
}
