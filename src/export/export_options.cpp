// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The command line of tomewise-export read, and the outputs that would overwrite a catalogue file.
#include "export_options.h"

#include <optional>
#include <string_view>
#include <system_error>

#include "cli/command_line.h"
#include "platform/utf8_path.h"
#include "store/catalogue_file_names.h"

namespace tomewise {

namespace {

// Reads the arguments into an `ExportOptions`, returning an `Error` at the first one that is
// unknown, repeated or lacks its value. Each argument is tried against the flags and then the
// three options that take a value. A separate check tells whether an output path would land on one
// of the catalogue's own files; the parser does not call it, so that is left to its caller.
constexpr OptionName kDir{"--dir", "-d"};
constexpr OptionName kOutput{"--output", "-o"};
constexpr OptionName kFormat{"--format", "-f"};

}  // namespace

Expected<ExportOptions> ParseExportOptions(const std::vector<std::string>& args) {
    ExportOptions options;
    bool dirSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after help, so a bad argument later in the line is still an error.
            // Help itself may be repeated.
            options.help = true;
            continue;
        }
        if (arg == "--raw" || arg == "--excel") {
            // The flag doubles as its own "seen" mark: `--raw --excel` sets both, while a second
            // `--raw` finds it already set and is refused.
            bool& flag = arg == "--raw" ? options.raw : options.excel;
            if (flag) {
                return Error{ErrorKind::RepeatedOption, 0, arg};
            }
            flag = true;
            continue;
        }
        // Two layers come back: an empty optional means the argument is not this option, and an
        // `Expected` without a value means it is, but its value could not be had.
        if (auto dir = OptionValue(args, i, kDir)) {
            if (!*dir) {
                return dir->error();
            }
            // Tested before emptiness, so a second `--dir` with an empty value is reported as
            // repeated.
            if (dirSeen) {
                return Error{ErrorKind::RepeatedOption, 0, std::string(kDir.longName)};
            }
            if (dir->value().empty()) {
                return Error{ErrorKind::EmptyOptionValue, 0, std::string(kDir.longName)};
            }
            options.dir = PathFromUtf8(dir->value());
            dirSeen = true;
            continue;
        }
        if (auto output = OptionValue(args, i, kOutput)) {
            if (!*output) {
                return output->error();
            }
            if (options.output) {
                return Error{ErrorKind::RepeatedOption, 0, std::string(kOutput.longName)};
            }
            if (output->value().empty()) {
                return Error{ErrorKind::EmptyOptionValue, 0, std::string(kOutput.longName)};
            }
            options.output = PathFromUtf8(output->value());
            continue;
        }
        if (auto format = OptionValue(args, i, kFormat)) {
            if (!*format) {
                return format->error();
            }
            // An empty string stands for "not given yet", which works only because an empty value
            // is refused just below.
            if (!options.format.empty()) {
                return Error{ErrorKind::RepeatedOption, 0, std::string(kFormat.longName)};
            }
            if (format->value().empty()) {
                return Error{ErrorKind::EmptyOptionValue, 0, std::string(kFormat.longName)};
            }
            // Kept as typed; the name is not checked against the known formats here.
            options.format = format->value();
            continue;
        }
        return Error{ErrorKind::UnknownArgument, 0, arg};
    }
    return options;
}

bool NamesCatalogueFile(const std::filesystem::path& output, const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Makes the path absolute and resolves "..", and symbolic links in the part that exists, so
    // the output need not exist yet. Thus "data/../data/x" and "data/x" compare equal.
    const fs::path outputPath = fs::weakly_canonical(fs::absolute(output, ignored), ignored);
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName, kBookBackupFileName}) {
        const fs::path file = dir / name;
        if (fs::weakly_canonical(fs::absolute(file, ignored), ignored) == outputPath) {
            return true;
        }
        std::error_code error;
        // Catches what comparing paths cannot, such as a hard link to a catalogue file under
        // another name. An error, as when neither file exists, counts as no match.
        if (fs::equivalent(output, file, error) && !error) {
            return true;
        }
    }
    return false;
}

}  // namespace tomewise
