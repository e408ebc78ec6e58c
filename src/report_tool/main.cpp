// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-report: the lists a home library is kept with (the shelves'
// inventory for stocktaking, the books it has twice, its statistics) as
// text, an HTML page or a PDF to print. Reads the catalogue, never changes it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/help_language.h"
#include "cli/tool_entry.h"
#include "cli/tool_output.h"
#include "export/export_options.h"
#include "platform/file_status.h"
#include "platform/standard_streams.h"
#include "platform/system_error.h"
#include "report/report_html.h"
#include "report/report_model.h"
#include "report/report_options.h"
#include "report/report_text.h"
#include "report/report_words.h"
#include "store/text_encoding.h"
#if TOMEWISE_REPORT_PDF
#include "report_pdf/report_pdf.h"
#endif
#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "texts/error_text.h"
#include "texts/load_problem_text.h"
#include "texts/report_words_text.h"

namespace {

using namespace tomewise;

// Scripts can tell the outcomes apart: 2 means the request itself was refused, 1 that loading,
// rendering or writing met a problem. A result of 1 does not prove that no report was written, see
// the end of `Run`.
constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

void PrintError(const std::string& message) { WriteStandardError("tomewise-report: " + message + "\n"); }

const char* Usage() { return HelpIsRussian() ? kReportUsageRussian : kReportUsageEnglish; }

// Without the book file there is nothing to report.
bool BookFileWasRead(const LoadReport& report) {
    for (const LoadProblem& problem : report.problems) {
        // Both the file and the kind must match. A problem with another file, or one of another
        // kind in the book file, is still printed by `Run` but does not stop the report.
        if (problem.file == kBookFileName && (problem.kind == LoadProblem::Kind::MissingFile ||
                                              problem.kind == LoadProblem::Kind::UnreadableFile ||
                                              problem.kind == LoadProblem::Kind::NotRegularFile)) {
            return false;
        }
    }
    return true;
}

// The names of the command line (UTF-8) as the tables hold them.
std::vector<std::string> TableNames(const std::vector<std::string>& names) {
    // One entry is added for each name, in the same order and even when conversion fails, because
    // `DescribeUnknownName` pairs the two lists by index.
    std::vector<std::string> bytes;
    for (const std::string& name : names) {
        Cp1251Text converted = Utf8ToCp1251(name);
        // A name Windows-1251 has no bytes for is in no table: it is kept
        // as given and found nowhere.
        if (converted.status == Cp1251Text::Status::Ok) {
            bytes.push_back(std::move(converted.bytes));
        } else {
            bytes.push_back(name);
        }
    }
    return bytes;
}

// Turns the name that was not found back into the spelling of the command line. The selection
// works with Windows-1251 bytes, which would not be readable in a UTF-8 message.
std::string DescribeUnknownName(const UnknownName& unknown, const std::vector<std::string>& given,
                                const std::vector<std::string>& asBytes) {
    std::string name = unknown.name;
    // `given` must be the list `asBytes` was made from: a match at index 1 of the bytes takes
    // `given[1]`. Without a match the name stays as the selection reported it.
    for (std::size_t i = 0; i < asBytes.size(); ++i) {
        if (asBytes[i] == unknown.name) name = given[i];
    }
    return unknown.table == UnknownName::Table::Shelves ? NoSuchShelf(name) : NoSuchGenre(name);
}

int Run(const std::vector<std::string>& args) {
    const Outcome<ReportOptions> parsed = ParseReportOptions(args);
    // Here the usage text goes to standard error, after the reasons. When help is asked for, it is
    // the result itself and goes to standard output with a success code.
    if (!parsed) {
        for (const std::string& line : parsed.error().lines) PrintError(line);
        WriteStandardError(Usage());
        return kExitUsage;
    }
    const ReportOptions& options = parsed.value();
    if (options.help) {
        WriteStandardOutput(Usage());
        return kExitOk;
    }
    // Checked before anything is loaded or written, so that a report cannot replace one of the
    // catalogue's own files.
    if (options.output && NamesCatalogueFile(*options.output, options.dir)) {
        PrintError(DescribeError(Error{ErrorKind::OutputIsCatalogueFile, 0, options.output->string()}));
        return kExitUsage;
    }
#if !TOMEWISE_REPORT_PDF
    // Refusing here spares the load and also keeps this build from reaching the PDF case below,
    // where `produce` would be left empty.
    if (options.format == ReportFormat::Pdf) {
        PrintError(kPdfNotBuilt);
        return kExitUsage;
    }
#endif

    // Only reads: saves are atomic renames and the load reads each file
    // once, so no lock is needed and a read-only folder serves.
    Catalogue catalogue;
    CatalogueFiles files(options.dir);
    const LoadReport loaded = LoadBase(catalogue, files, TextSharing::Never);
    // Problems are printed before deciding whether to go on, so the user sees the reason even when
    // the run stops on the next line.
    for (const LoadProblem& problem : loaded.problems) PrintError(DescribeProblem(problem));
    if (!BookFileWasRead(loaded)) return kExitProblems;

    ReportFilter filter;
    filter.shelves = TableNames(options.shelves);
    filter.genres = TableNames(options.genres);
    const Expected<BookSelection, UnknownName> selection = SelectBooks(catalogue, filter);
    if (!selection) {
        // The options and the filter must come from the same table, or the failed name would be
        // looked up among the wrong names.
        const bool shelf = selection.error().table == UnknownName::Table::Shelves;
        PrintError(DescribeUnknownName(selection.error(), shelf ? options.shelves : options.genres,
                                       shelf ? filter.shelves : filter.genres));
        return kExitUsage;
    }
    const Report report = MakeReport(catalogue, options.kind, selection.value());

    // Text and HTML are only prepared here and are made when the producer is called. Their lambdas
    // hold `catalogue` and `report` by reference, so both must live until `WriteToolOutput` has
    // returned.
    PieceProducer produce;
    switch (options.format) {
        case ReportFormat::Text:
            produce = [&](const PutPiece& put) { return PutReportText(catalogue, report, put); };
            break;
        case ReportFormat::Html:
            produce = [&](const PutPiece& put) { return PutReportHtml(catalogue, report, put); };
            break;
        case ReportFormat::Pdf: {
#if TOMEWISE_REPORT_PDF
            // The PDF is rendered in full before `WriteToolOutput` is called, so a failure to
            // render it returns without starting on the output.
            Outcome<std::string> pdf = RenderReportPdf(catalogue, report);
            if (!pdf) {
                for (const std::string& line : pdf.error().lines) PrintError(line);
                return kExitProblems;
            }
            // The bytes move into the lambda because `pdf` ends with this block, before the
            // producer is run. They are then handed over as a single piece.
            produce = [bytes = std::move(pdf.value())](const PutPiece& put) { return put(bytes); };
#endif
            break;
        }
    }
    // A value here is the failure message; an empty optional means the output was written.
    if (const std::optional<std::string> failed = WriteToolOutput(options.output, produce)) {
        PrintError(*failed);
        return kExitProblems;
    }
    // The report has been written by now, but a load that was not wholly in order still gives 1,
    // so a caller can tell that the report may rest on incomplete data.
    return loaded.ok() ? kExitOk : kExitProblems;
}

}  // namespace

int main(int argc, char** argv) {
    return tomewise::RunTool(argc, argv,
                             {.name = "tomewise-report",
                              .run = [](const std::vector<std::string>& args) { return Run(args); },
                              .usageError =
                                  [](const std::string& message) {
                                      // Gives usage errors found by `RunTool` the same message
                                      // prefix and exit code as those `Run` finds itself.
                                      PrintError(message);
                                      return kExitUsage;
                                  }});
}
