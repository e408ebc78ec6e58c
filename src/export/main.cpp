// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-export: writes the catalogue of a directory as UTF-8 CSV, safe
// for spreadsheets.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_csv.h"
#include "catalogue_formats.h"
#include "catalogue_page.h"
#include "cli/help_language.h"
#include "cli/tool_entry.h"
#include "cli/tool_output.h"
#include "export_options.h"
#include "platform/file_status.h"
#include "platform/standard_streams.h"
#include "platform/system_error.h"
#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "texts/error_text.h"
#include "texts/export_text.h"
#include "texts/load_problem_text.h"

namespace {

using namespace tomewise;

// Status 1 does not mean that nothing was written: a catalogue loaded with problems is still
// exported in full before Run returns it.
constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

void PrintError(const std::string& message) { WriteStandardError("tomewise-export: " + message + "\n"); }

// Without the book file there is nothing to export, and writing an empty
// table over an earlier export would only lose it.
bool BookFileWasRead(const LoadReport& report) {
    // Only these three kinds of problem, and only for the book file, stop the export. Any other
    // problem, such as a missing genre file, is printed and the export goes on with what was
    // loaded.
    for (const LoadProblem& problem : report.problems) {
        if (problem.file != kBookFileName) {
            continue;
        }
        if (problem.kind == LoadProblem::Kind::MissingFile ||
            problem.kind == LoadProblem::Kind::UnreadableFile ||
            problem.kind == LoadProblem::Kind::NotRegularFile) {
            return false;
        }
    }
    return true;
}

// The order of the steps matters: arguments are parsed, help is answered, the output path is
// checked, and only then is the catalogue loaded. Output starts last, after every check that can
// end in an error status, so a refused command line leaves an earlier export as it was.
int Run(const std::vector<std::string>& args) {
    const Expected<ExportOptions> parsed = ParseExportOptions(args);
    if (!parsed) {
        PrintError(DescribeError(parsed.error()));
        // After an error the usage goes to standard error, so that it never mixes with CSV on
        // standard output; help that was asked for goes to standard output.
        WriteStandardError(HelpIsRussian() ? kExportUsageRussian : kExportUsageEnglish);
        return kExitUsage;
    }
    const ExportOptions& options = parsed.value();
    if (options.help) {
        WriteStandardOutput(HelpIsRussian() ? kExportUsageRussian : kExportUsageEnglish);
        return kExitOk;
    }
    // Must come before WriteToolOutput, which would otherwise write the export over a file of the
    // catalogue itself. Standard output has no path to compare and skips the check.
    if (options.output && NamesCatalogueFile(*options.output, options.dir)) {
        PrintError(DescribeError(Error{ErrorKind::OutputIsCatalogueFile, 0, options.output->string()}));
        return kExitUsage;
    }

    // Only reads: saves are atomic renames, so no lock is needed.
    Catalogue catalogue;
    CatalogueFiles files(options.dir);
    const LoadReport report = LoadBase(catalogue, files, TextSharing::Never);
    // Printed before the format is looked at, so load problems are shown even when the format is
    // then refused.
    for (const LoadProblem& problem : report.problems) {
        PrintError(DescribeProblem(problem));
    }
    if (!BookFileWasRead(report)) {
        return kExitProblems;
    }

    // An empty name means CSV without a lookup; "--format csv" goes through ExportFormatFromName.
    // Since this follows the load, an unreadable book file gives status 1 even when the format
    // name is wrong too.
    const std::optional<ExportFormat> format =
        options.format.empty() ? ExportFormat::Csv : ExportFormatFromName(options.format);
    if (!format) {
        PrintError(UnknownExportFormat(options.format));
        return kExitUsage;
    }
    // Both options shape CSV only. When both are given, the message names just "--excel".
    if (*format != ExportFormat::Csv && (options.excel || options.raw)) {
        PrintError(OnlyWithCsv(options.excel ? "--excel" : "--raw"));
        return kExitUsage;
    }
    CatalogueCsvOptions csv;
    csv.flavour = options.excel ? CsvFlavour::Excel : CsvFlavour::Standard;
    csv.raw = options.raw;
    std::string archive;  // a Tellico file, made whole before it is written
    if (*format == ExportFormat::Tellico) {
        std::string xml;
        // Returning true asks for the next piece; appending to a string has no failure to pass
        // back.
        PutTellicoXml(catalogue, [&xml](std::string_view piece) {
            xml.append(piece);
            return true;
        });
        // A value here is the error message. Failing at this point returns before WriteToolOutput
        // is called, so the output is not touched.
        if (const std::optional<std::string> failed = MakeTellicoArchive(xml, archive)) {
            PrintError(*failed);
            return kExitProblems;
        }
    }
    // Every format goes out as it is made, never held whole (but Tellico's
    // archive, which is made first).
    const PieceProducer produce = [&](const PutPiece& put) {
        // The lambda holds references to locals of Run, so it may only be called while Run is
        // active, as it is inside WriteToolOutput.
        switch (*format) {
            case ExportFormat::Csv:
                return PutCatalogueCsv(catalogue, csv, put);
            case ExportFormat::Html:
                return PutCataloguePage(catalogue, put);
            case ExportFormat::Tellico:
                return put(archive);
            case ExportFormat::Gcstar:
                return PutGcstarXml(catalogue, put);
            case ExportFormat::Goodreads:
                return PutGoodreadsCsv(catalogue, put);
        }
        // Reached only if the format is none of the listed values. A new format needs its own case
        // above, or it ends here as a failure.
        return false;
    };
    if (const std::optional<std::string> failed = WriteToolOutput(options.output, produce)) {
        PrintError(*failed);
        return kExitProblems;
    }
    // The output is complete at this point, but load problems still turn the status into 1, so a
    // script can tell a partial catalogue from a whole one.
    return report.ok() ? kExitOk : kExitProblems;
}

}  // namespace

// The usageError callback gives its messages the same prefix and status 2 as the usage errors
// found in Run, but without the usage text.
int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-export",
                              .run = [](const std::vector<std::string>& args) { return Run(args); },
                              .usageError =
                                  [](const std::string& message) {
                                      PrintError(message);
                                      return kExitUsage;
                                  }});
}
