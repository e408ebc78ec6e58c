// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import: appends the books of a CSV file to the catalogue.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/text_encoding.h"
#include "import/catalogue_import.h"
#include "import/import_help.h"

namespace {

using namespace tomewise;

void PrintError(const std::string& message) {
    std::fprintf(stderr, "tomewise-import: %s\n", message.c_str());
}

int UsageError(const std::string& message) {
    PrintError(message);
    std::fputs(HelpInRussian() ? kImportUsageRussian : kImportUsageEnglish, stderr);
    return kExitUsage;
}

bool Print(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

std::string BookLine(const cBook& book) {
    return std::to_string(book.ID) + '\t' + Cp1251ToUtf8(book.AVTOR) + '\t' + Cp1251ToUtf8(book.NAME) + '\t' +
           std::to_string(book.GOD) + '\t' + Cp1251ToUtf8(book.JANR.NAME) + '\t' +
           Cp1251ToUtf8(book.POLKA.NAME) + '\n';
}

std::string Report(const ImportRequest& request, const ImportSummary& summary) {
    std::string out;
    if (request.dryRun) {
        for (const cBook& book : summary.books) {
            out += BookLine(book);
        }
    }
    for (const std::string& genre : summary.newGenres) {
        out += (request.dryRun ? "Будет добавлен жанр: " : "Добавлен жанр: ") + genre + '\n';
    }
    for (const std::string& shelf : summary.newShelves) {
        out += (request.dryRun ? "Будет добавлена полка: " : "Добавлена полка: ") + shelf + '\n';
    }
    out += (request.dryRun ? "Будет добавлено книг: " : "Добавлено книг: ") +
           std::to_string(summary.books.size());
    if (!summary.books.empty()) {
        out += " (номера " + std::to_string(summary.books.front().ID) + ".." +
               std::to_string(summary.books.back().ID) + ")";
    }
    out += request.dryRun ? ". Каталог не изменён.\n" : ".\n";
    return out;
}

int Run(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args, {"--add-missing", "--dry-run"});
    if (!line.error.empty()) {
        return UsageError(line.error);
    }
    if (line.help) {
        std::fputs(HelpInRussian() ? kImportHelpRussian : kImportHelpEnglish, stdout);
        return kExitOk;
    }
    if (line.operands.size() != 1) {
        return UsageError(line.operands.empty() ? "не указан файл CSV" : "нужен ровно один файл CSV");
    }
    ImportRequest request;
    request.dir = line.dir;
    request.csv = line.operands.front();
    request.addMissing = line.flags.contains("--add-missing");
    request.dryRun = line.flags.contains("--dry-run");

    Outcome<ImportSummary> imported = ImportCsv(request);
    if (!imported.ok()) {
        for (const std::string& problem : imported.error().lines) {
            PrintError(problem);
        }
        return kExitProblems;
    }
    if (!Print(Report(request, imported.value()))) {
        PrintError("не удалось записать на стандартный вывод");
        return kExitProblems;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        // Out of memory, in practice: the files are as they were.
        std::fprintf(stderr, "%s: %s\n", "tomewise-import", error.what());
        return tomewise::kExitProblems;
    }
}
