// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "bench/bench_data.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "store/file_io.h"
#include "store/load_base.h"
#include "tools/synthetic_catalogue.h"

namespace tomewise::bench {

namespace {

// Prepares what the benchmarks share: the list of catalogue sizes, a scratch directory per
// process, and synthetic catalogues kept in memory by size and style. The size list and the
// scratch root are function-local statics, so the environment is read once, on first use, and the
// process number keeps concurrent runs apart. DataFor generates the data files into a scratch
// directory, loads them back through LoadBase and caches the result for later calls. The size
// flags have to be handled before Sizes() is read for registration.
std::filesystem::path& ScratchRoot() {
    static std::filesystem::path root = [] {
        const char* chosen = std::getenv("TOMEWISE_BENCH_DIR");
        std::filesystem::path base =
            chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
        return base / ("tomewise-bench-" + std::to_string(::getpid()));
    }();
    return root;
}

void Require(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

std::vector<std::int32_t>& SizeList() {
    static std::vector<std::int32_t> sizes = {1000, 10000, 100000};
    return sizes;
}

}  // namespace

const std::vector<std::int32_t>& Sizes() { return SizeList(); }

void WithMillion() {
    // Comparing with the last entry keeps a repeated call from adding the size twice.
    if (SizeList().back() != 1000000) SizeList().push_back(1000000);
}

void WithSizes(std::string_view list) {
    std::vector<std::int32_t>& sizes = SizeList();
    sizes.clear();
    while (!list.empty()) {
        // With no comma left, find gives npos and min turns it into the list's length. For
        // "1000,5000" the first pass takes 4 characters and drops 5; the second takes "5000" and
        // drops the remaining 4, which ends the loop.
        const std::size_t comma = std::min(list.find(','), list.size());
        const std::string_view item = list.substr(0, comma);
        std::int32_t size = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), size);
        // The end check refuses trailing characters such as "10k"; an empty item or a number too
        // large for int32 sets the error code.
        Require(error == std::errc() && end == item.data() + item.size() && size > 0,
                "--tomewise_sizes takes book counts separated by commas");
        sizes.push_back(size);
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    Require(!sizes.empty(), "--tomewise_sizes takes at least one book count");
}

std::filesystem::path ScratchDir(std::string_view name) {
    std::filesystem::path dir = ScratchRoot() / name;
    // A second call with the same name wipes what the first one left there.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchRoot(), ignored);
}

std::filesystem::path CopyOfData(const SizeData& data, std::string_view name) {
    std::filesystem::path dir = ScratchDir(name);
    for (const char* file : {kBookFileName, kJanrFileName, kPolkaFileName}) {
        std::filesystem::copy_file(data.dir / file, dir / file);
    }
    return dir;
}

std::string Named(std::string_view base, std::int32_t count) {
    return std::string(base) + "/" + std::to_string(count);
}

const SizeData& DataFor(std::int32_t count, synthetic::Style style) {
    static std::map<std::pair<std::int32_t, synthetic::Style>, std::unique_ptr<SizeData>> made;
    // The slot stays null if a step below throws, so a later call starts again.
    std::unique_ptr<SizeData>& slot = made[{count, style}];
    if (slot) return *slot;

    const char* const name = style == synthetic::Style::Realistic           ? "realistic-"
                             : style == synthetic::Style::ShuffledRealistic ? "shuffled-"
                                                                            : "data-";
    auto data = std::make_unique<SizeData>();
    data->count = count;
    data->dir = ScratchDir(name + std::to_string(count));
    std::string error =
        synthetic::WriteDataFiles(synthetic::MakeCatalogue(count, synthetic::kDefaultSeed, style), data->dir);
    Require(error.empty(), error);
    Expected<std::string> bookFile = ReadWholeFile(data->dir / kBookFileName);
    Require(bookFile.ok(), "the synthetic book file cannot be read");
    data->bookFile = std::move(bookFile.value());

    CatalogueFiles files(data->dir);
    LoadReport report = LoadBase(data->shuffled, files);
    Require(report.ok() && data->shuffled.bookCount == count,
            "the synthetic catalogue does not load cleanly");
    data->ordered = data->shuffled;
    // Books sit in slots 1 to count, so slot 0 and anything past the last book stay in place.
    std::sort(data->ordered.books.begin() + 1, data->ordered.books.begin() + 1 + count,
              [](const cBook& a, const cBook& b) { return a.ID < b.ID; });

    slot = std::move(data);
    return *slot;
}

}  // namespace tomewise::bench
