// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-generate: writes a synthetic catalogue for trying Tomewise on many
// books.
//
//   tomewise-generate COUNT [DIR] [--seed N] [--realistic [--shuffled]] [--force]
//
// --realistic makes authors and titles come back as in a real library;
// --shuffled then puts its books in a shuffled order, so that the repeats
// are spread over the whole file.
//
// DIR defaults to the current directory; the same COUNT and seed always give
// the same three files. A folder that holds any of the three files already
// is refused unless --force is given; the folder is locked against a window
// while the files are written, each atomically, as the program saves them.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_status.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "store/catalogue_file_names.h"
#include "store/file_io.h"
#include "store/folder_lock.h"
#include "texts/error_text.h"
#include "tools/synthetic_catalogue.h"

namespace {

template <typename Number>
bool ParseArgument(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
    tomewise::WriteStandardError(
        "usage: tomewise-generate COUNT [DIR] [--seed N] [--realistic [--shuffled]] [--force]\n");
    return 2;
}

int Fail(const std::string& message) {
    tomewise::WriteStandardError("tomewise-generate: " + message + "\n");
    return 1;
}

// Writes the three files of `catalogue` into `dir` the way the program saves
// a catalogue; an existing one only when `force`.
int WriteCatalogue(const tomewise::Catalogue& catalogue, const std::filesystem::path& dir, bool force) {
    using namespace tomewise;
    if (const Expected<void> made = MakeFoldersDurably(dir); !made) {
        return Fail(DescribeError(made.error()));
    }
    Expected<FolderLock> lock = FolderLock::AcquireForCatalogue(dir);
    if (!lock) {
        return Fail(DescribeError(lock.error()));
    }
    if (!lock.value().Held()) {
        WriteStandardError("tomewise-generate: " + DescribeFolderNotLockable() + "\n");
    }
    const synthetic::DataFiles files = synthetic::FormatDataFiles(catalogue);
    const std::pair<const char*, const std::string*> written[] = {
        {kJanrFileName, &files.janr}, {kPolkaFileName, &files.polka}, {kBookFileName, &files.book}};
    if (!force) {
        for (const auto& [name, bytes] : written) {
            if (platform::FileStatus status;
                platform::StatusOf(dir / name, platform::Links::DoNotFollow, status) == platform::kNoError) {
                return Fail(std::string("в папке уже есть ") + name +
                            "; каталог не заменён (заменить его можно с --force)");
            }
        }
    }
    // Nothing is written unless every file can be replaced.
    for (const auto& [name, bytes] : written) {
        if (const Expected<void> replaceable = CheckReplaceable(FileBehindLinks(dir / name), name);
            !replaceable) {
            return Fail(DescribeError(replaceable.error()));
        }
    }
    for (const auto& [name, bytes] : written) {
        if (const Expected<void> done = WriteFileAtomically(dir / name, *bytes, 0644); !done) {
            return Fail(DescribeError(done.error()));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t count = -1;
    std::uint32_t seed = tomewise::synthetic::kDefaultSeed;
    std::filesystem::path dir = ".";
    bool haveDir = false;
    auto style = tomewise::synthetic::Style::Varied;
    bool force = false;
    bool shuffled = false;
    tomewise::PrepareStandardStreams();
    const tomewise::ProgramArguments args = tomewise::ReadProgramArguments(argc, argv);
    if (args.unreadable != 0) return Usage();
    const std::vector<std::string>& words = args.values;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view argument = words[i];
        if (argument == "--realistic") {
            style = tomewise::synthetic::Style::Realistic;
        } else if (argument == "--shuffled") {
            shuffled = true;
        } else if (argument == "--force") {
            force = true;
        } else if (argument == "--seed") {
            if (++i >= words.size() || !ParseArgument(words[i], seed)) return Usage();
        } else if (count < 0) {
            if (!ParseArgument(argument, count) || count < 0) return Usage();
        } else if (!haveDir) {
            dir = tomewise::PathFromUtf8(argument);
            haveDir = true;
        } else {
            return Usage();
        }
    }
    if (count < 0 || (shuffled && style != tomewise::synthetic::Style::Realistic)) return Usage();
    if (shuffled) style = tomewise::synthetic::Style::ShuffledRealistic;

    const tomewise::Catalogue catalogue = tomewise::synthetic::MakeCatalogue(count, seed, style);
    if (const int status = WriteCatalogue(catalogue, dir, force); status != 0) {
        return status;
    }
    tomewise::WriteStandardOutput(std::to_string(count) + " books in " + tomewise::Utf8FromPath(dir) + "\n");
    return 0;
}
