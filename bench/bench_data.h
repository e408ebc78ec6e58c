// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/catalogue.h"
#include "tools/synthetic_catalogue.h"

namespace tomewise::bench {

// The catalogue sizes every benchmark runs at: 1 000, 10 000 and 100 000
// books, and 1 000 000 as well once WithMillion() was called (the flag
// --tomewise_million), since a million books make a run take minutes.
const std::vector<std::int32_t>& Sizes();
void WithMillion();
// Only these sizes, given as "100000,1000000,5000000".
void WithSizes(std::string_view list);

// One synthetic catalogue of a given size, made once per run and shared by
// the benchmarks of that size. Nothing here is changed by a benchmark.
struct SizeData {
    std::int32_t count = 0;
    std::filesystem::path dir;  // the three data files
    std::string bookFile;       // the bytes of dir/bBook.tmw
    Catalogue shuffled;         // as LoadBase reads dir: numbers in shuffled order
    Catalogue ordered;          // the same books in number order
};

// Made on first use; the files go into a directory of their own under the
// run's scratch directory. A realistic catalogue's authors and titles come
// back as in a real library.
const SizeData& DataFor(std::int32_t count, synthetic::Style style = synthetic::Style::Varied);

// A fresh, empty directory under the run's scratch directory. The scratch
// directory is TOMEWISE_BENCH_DIR when set, else one in the system's temporary
// directory; it is removed by RemoveScratch.
std::filesystem::path ScratchDir(std::string_view name);
void RemoveScratch();

// A directory with a copy of the three data files of `data`.
std::filesystem::path CopyOfData(const SizeData& data, std::string_view name);

// "<base>/<count>", the names the report script pairs up.
std::string Named(std::string_view base, std::int32_t count);

// Sort keys by name, for the benchmark names.
struct SortKey {
    int key;
    const char* name;
};
inline constexpr SortKey kSortKeys[] = {{1, "id"}, {2, "author"}, {3, "title"}, {4, "year"}};

}  // namespace tomewise::bench
