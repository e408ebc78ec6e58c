// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import: appends the books of a CSV file to the catalogue.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/help_language.h"
#include "cli/tool_entry.h"
#include "import/book_sources.h"
#include "import/catalogue_import.h"
#include "import/csv_encoding.h"
#include "import/import_help.h"
#include "platform/standard_streams.h"
#include "platform/utf8_path.h"
#include "store/text_encoding.h"
#include "texts/import_text.h"

namespace {

using namespace tomewise;

// Turns the command line into an ImportRequest, hands it to ImportCsv and prints what came of it.
// Run first takes the four options that carry a value out of the argument list, so that
// ParseCommandLine is left with flags and operands, and then resolves the encoding and source
// names. The result is built as one string by Report and goes to standard output, while problems
// and warnings go to standard error under the tool's name. main gives Run and UsageError to
// RunTool, which drives them.
void PrintError(const std::string& message) { WriteStandardError("tomewise-import: " + message + "\n"); }

// Returns the exit code after printing the reason and the usage text, so that a caller can write
// "return UsageError(...)" and be done.
int UsageError(const std::string& message) {
    PrintError(message);
    WriteStandardError(HelpIsRussian() ? kImportUsageRussian : kImportUsageEnglish);
    return kExitUsage;
}

// Six tab-separated fields and a newline. The texts of a cBook go through Cp1251ToUtf8 because the
// report is UTF-8; the two numbers need no conversion.
std::string BookLine(const cBook& book) {
    return std::to_string(book.ID) + '\t' + Cp1251ToUtf8(book.AVTOR) + '\t' + Cp1251ToUtf8(book.NAME) + '\t' +
           std::to_string(book.GOD) + '\t' + Cp1251ToUtf8(book.JANR.NAME) + '\t' +
           Cp1251ToUtf8(book.POLKA.NAME) + '\n';
}

std::string Report(const ImportRequest& request, const ImportSummary& summary) {
    std::string out;
    // The source is named only when it is another than Tomewise, and the encoding below only when
    // it is not UTF-8, so an ordinary file gets neither line.
    if (summary.source != BookSource::Tomewise) {
        out += SourceLine(SourceTitle(summary.source));
    }
    if (summary.encoding != CsvEncoding::Utf8) {
        out += FileEncodingLine(EncodingName(summary.encoding));
    }
    if (request.dryRun) {
        for (const cBook& book : summary.books) {
            out += BookLine(book);
        }
    }
    for (const std::string& genre : summary.newGenres) {
        out += GenreAddedLine(request.dryRun, genre);
    }
    for (const std::string& shelf : summary.newShelves) {
        out += ShelfAddedLine(request.dryRun, shelf);
    }
    if (summary.transliteratedCount > 0) {
        out += TransliteratedLine(summary.transliteratedCount);
        for (const std::string& book : summary.transliterated) {
            out += "  " + book + '\n';
        }
        // The list may hold fewer books than were counted: with 25 counted and 20 listed, AndMore
        // is given 5. The comparison also keeps the subtraction from going below zero.
        if (summary.transliteratedCount > summary.transliterated.size()) {
            out += "  " + AndMore(summary.transliteratedCount - summary.transliterated.size()) + '\n';
        }
    }
    if (!summary.leftBehind.empty()) {
        out += summary.leftBehind + '\n';
    }
    if (summary.existing > 0) {
        out += ExistingLine(summary.existing, summary.existingSkipped);
    }
    // From here to the end one sentence is put together: the count, then the ids if books were
    // added, then the ending that closes it. With nothing added there are no ids to tell.
    out += AddedBooks(request.dryRun, summary.added);
    if (summary.added > 0 && request.keepIds) {
        out += KeptIds(summary.keptIds);
    } else if (summary.added > 0) {
        out += IdRange(summary.firstId, summary.lastId);
    }
    out += request.dryRun ? kSummaryEndDryRun : ".\n";
    return out;
}

// Takes "--NAME VALUE" (or "--NAME=VALUE") out of the arguments before
// "--"; an empty string when it is not given, none when it is given wrong
// (the reason in `error`).
std::optional<std::string> TakeValue(std::vector<std::string>& args, std::string_view option,
                                     std::string& error) {
    std::optional<std::string> value;
    // For "--from" this is "--from=", so "--from=x" matches here, while a longer option that
    // merely begins with the same letters does not.
    const std::string joined = std::string(option) + "=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // What follows "--" is not searched for options; the "--" itself stays in the list for
        // ParseCommandLine.
        if (arg == "--") {
            break;
        }
        std::optional<std::string> given;
        std::size_t taken = 1;
        if (arg.starts_with(joined)) {
            // A copy, since `arg` only points into the element that the erase below removes.
            given = std::string(arg.substr(joined.size()));
        } else if (arg == option) {
            if (i + 1 >= args.size()) {
                error = OptionWithoutValue(option);
                return std::nullopt;
            }
            // The next argument is the value whatever it looks like: in "--genre --dry-run" the
            // genre is "--dry-run".
            given = args[i + 1];
            taken = 2;
        } else {
            continue;
        }
        if (value) {
            error = OptionTwice(option);
            return std::nullopt;
        }
        value = given;
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + taken));
        // The erase moved the next argument into place i, so the step back cancels the loop's ++i.
        // At i = 0 the unsigned index wraps round and ++i brings it back to 0.
        --i;
    }
    return value.value_or(std::string());
}

int Run(std::vector<std::string> args) {
    std::string valueError;
    const std::optional<std::string> encodingName = TakeValue(args, "--encoding", valueError);
    // Each option is looked for only if the one before it was read without error. The first
    // failure thus runs down to `shelf` as none, with its reason still in valueError, and a shelf
    // that is set proves that the other three may be dereferenced.
    const std::optional<std::string> fromName =
        encodingName ? TakeValue(args, "--from", valueError) : std::nullopt;
    const std::optional<std::string> genre = fromName ? TakeValue(args, "--genre", valueError) : std::nullopt;
    const std::optional<std::string> shelf = genre ? TakeValue(args, "--shelf", valueError) : std::nullopt;
    if (!shelf) {
        return UsageError(valueError);
    }
    const CommandLine line =
        ParseCommandLine(args, {"--add-missing", "--dry-run", "--strict", "--skip-existing", "--keep-ids"});
    if (!line.error.empty()) {
        return UsageError(line.error);
    }
    // Help is answered before the operands are counted, so it needs no CSV file, but after the
    // errors above, which win over it.
    if (line.help) {
        WriteStandardOutput(HelpIsRussian() ? kImportHelpRussian : kImportHelpEnglish);
        return kExitOk;
    }
    if (line.operands.size() != 1) {
        return UsageError(line.operands.empty() ? kNoCsvFile : kOneCsvFile);
    }
    ImportRequest request;
    request.dir = line.dir;
    request.csv = PathFromUtf8(line.operands.front());
    request.addMissing = line.flags.contains("--add-missing");
    request.dryRun = line.flags.contains("--dry-run");
    request.strict = line.flags.contains("--strict");
    request.skipExisting = line.flags.contains("--skip-existing");
    request.keepIds = line.flags.contains("--keep-ids");
    // An empty name means the option was absent or given as "--encoding=", and request.encoding
    // then keeps its initial value. A name that is given but not known is a usage error, and
    // "--from" below follows the same rule.
    if (!encodingName->empty()) {
        request.encoding = EncodingFromName(*encodingName);
        if (!request.encoding) {
            return UsageError(UnknownEncoding(*encodingName));
        }
    }

    if (!fromName->empty()) {
        request.from = SourceFromName(*fromName);
        if (!request.from) {
            return UsageError(UnknownSource(*fromName, SourceOptionNames()));
        }
    }
    request.genre = *genre;
    request.shelf = *shelf;

    Outcome<ImportSummary> imported = ImportCsv(request);
    if (!imported.ok()) {
        for (const std::string& problem : imported.error().lines) {
            PrintError(problem);
        }
        return kExitProblems;
    }
    for (const std::string& warning : imported.value().warnings) {
        PrintError(warning);
    }
    // ImportCsv has already returned here, so this failure is about the report alone, yet it still
    // changes the exit code.
    if (!WriteStandardOutput(Report(request, imported.value()))) {
        PrintError(kStandardOutputFailed);
        return kExitProblems;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-import",
                              .run = [](std::vector<std::string> args) { return Run(std::move(args)); },
                              .usageError = UsageError,
                              .leftAsItWas = kCatalogueUnchanged});
}
