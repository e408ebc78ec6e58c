// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The command line of tomewise-report read: the report, the folder, shelves, genres, format, output.
#include "report/report_options.h"

#include <string_view>

#include "cli/command_line.h"
#include "platform/utf8_path.h"
#include "texts/error_text.h"
#include "texts/report_words_text.h"

namespace tomewise {

namespace {

// Turns the argument list into ReportOptions in one pass from left to right, stopping with a
// refusal at the first argument it cannot use. Each dash argument is offered to the option readers
// in turn, and one that does not recognise it passes it on; other arguments must name the report.
// Shelf and genre names are stored as given, without being checked against a catalogue here.
constexpr OptionName kDir{"--dir", "-d"};
constexpr OptionName kOutput{"--output", "-o"};
constexpr OptionName kShelf{"--shelf", ""};
constexpr OptionName kGenre{"--genre", ""};
constexpr OptionName kFormat{"--format", ""};

Refusal Refuse(ErrorKind kind, std::string_view arg) {
    return RefuseWith(DescribeError(Error{kind, 0, std::string(arg)}));
}

// The value of an option that takes one (the tools' OptionValue), refused
// when it is missing or empty; none when `args[i]` is another argument.
std::optional<Outcome<std::string>> ReportOptionValue(const std::vector<std::string>& args, std::size_t& i,
                                                      const OptionName& name) {
    std::optional<Expected<std::string>> value = OptionValue(args, i, name);
    if (!value) {
        return std::nullopt;
    }
    if (!*value) {
        return Outcome<std::string>(RefuseWith(DescribeError(value->error())));
    }
    if (value->value().empty()) {
        return Outcome<std::string>(Refuse(ErrorKind::EmptyOptionValue, name.longName));
    }
    return Outcome<std::string>(std::move(value->value()));
}

// The match is exact and case-sensitive, so \"Inventory\" is not a report name.
std::optional<ReportKind> KindNamed(std::string_view name) {
    if (name == "inventory") return ReportKind::Inventory;
    if (name == "duplicates") return ReportKind::Duplicates;
    if (name == "statistics") return ReportKind::Statistics;
    return std::nullopt;
}

std::optional<ReportFormat> FormatNamed(std::string_view name) {
    if (name == "text") return ReportFormat::Text;
    if (name == "html") return ReportFormat::Html;
    if (name == "pdf") return ReportFormat::Pdf;
    return std::nullopt;
}

}  // namespace

Outcome<ReportOptions> ParseReportOptions(const std::vector<std::string>& args) {
    ReportOptions options;
    bool dirSeen = false;
    bool formatSeen = false;
    bool kindSeen = false;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After \"--\" a leading dash means nothing special, so a later \"--help\", or a second
        // \"--\", is read as a report name and refused.
        if (!operandsOnly && arg.starts_with("-")) {
            if (arg == "--") {
                operandsOnly = true;
                continue;
            }
            if (arg == "--help" || arg == "-h") {
                // Reading goes on, so a wrong argument after --help is still refused.
                options.help = true;
                continue;
            }
            if (auto dir = ReportOptionValue(args, i, kDir)) {
                if (!*dir) return dir->error();
                // `dir` has a default, so its value cannot tell whether the option was given; the
                // flag does. `output` needs none, being empty until set.
                if (dirSeen) return Refuse(ErrorKind::RepeatedOption, kDir.longName);
                options.dir = PathFromUtf8(dir->value());
                dirSeen = true;
                continue;
            }
            if (auto output = ReportOptionValue(args, i, kOutput)) {
                if (!*output) return output->error();
                if (options.output) return Refuse(ErrorKind::RepeatedOption, kOutput.longName);
                options.output = PathFromUtf8(output->value());
                continue;
            }
            if (auto shelf = ReportOptionValue(args, i, kShelf)) {
                if (!*shelf) return shelf->error();
                // Repeats add up instead of being refused, and the order given is kept.
                options.shelves.push_back(shelf->value());
                continue;
            }
            if (auto genre = ReportOptionValue(args, i, kGenre)) {
                if (!*genre) return genre->error();
                options.genres.push_back(genre->value());
                continue;
            }
            if (auto format = ReportOptionValue(args, i, kFormat)) {
                if (!*format) return format->error();
                // Tested before the format's name is looked up, so a second --format is reported
                // as repeated even if its value is unknown.
                if (formatSeen) return Refuse(ErrorKind::RepeatedOption, kFormat.longName);
                const std::optional<ReportFormat> named = FormatNamed(format->value());
                if (!named) {
                    return RefuseWith(UnknownReportFormat(format->value()));
                }
                options.format = *named;
                formatSeen = true;
                continue;
            }
            // Reached when none of the readers above claimed the dash argument.
            return Refuse(ErrorKind::UnknownArgument, arg);
        }
        const std::optional<ReportKind> kind = KindNamed(arg);
        if (!kind) return RefuseWith(UnknownReport(arg));
        // A second report is refused even when it repeats the first; an unknown name is reported
        // as unknown before this test.
        if (kindSeen) return RefuseWith(ReportGivenTwice(arg));
        options.kind = *kind;
        kindSeen = true;
    }
    // `kind` holds Inventory by default, so without this test a missing report name would pass for
    // an inventory. Asking for help lifts the demand.
    if (!kindSeen && !options.help) {
        return RefuseWith(kNoReportGiven);
    }
    return options;
}

}  // namespace tomewise
