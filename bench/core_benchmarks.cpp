// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The core at each size, each beside the plain limit of the machine for the
// same work:
//   LoadBase   - reading the book file's bytes and counting its lines;
//   SaveBase   - writing the same bytes with one write and the same syncs;
//   SortBase   - std::sort of the same records on the same key, and the
//                exchanges themselves on a bare int32 array of the keys' ranks;
//   FindMatches - upper-casing the same search lines with the same table and
//                 a memmem over each.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_data.h"
#include "bench/raw_file_read.h"
#include "bench/registration.h"
#include "ops/ordering.h"
#include "ops/search.h"
#include "store/code_paths.h"
#include "store/cp1251.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "tools/synthetic_catalogue.h"

namespace tomewise::bench {

namespace {

using synthetic::Query;

struct NamedQuery {
    Query query;
    const char* name;
};
constexpr NamedQuery kQueries[] = {
    {Query::NoHit, "nohit"}, {Query::Rare, "rare"}, {Query::Half, "half"}, {Query::All, "all"}};

// ---- load

void BM_LoadBase(benchmark::State& state, std::int32_t count, synthetic::Style style) {
    const SizeData& data = DataFor(count, style);
    auto catalogue = std::make_unique<Catalogue>();
    for (auto _ : state) {
        state.PauseTiming();
        // The old catalogue is released untimed and the heap handed back to
        // the system, so every load meets the fresh memory a start-up meets.
        catalogue = std::make_unique<Catalogue>();
        ::malloc_trim(0);
        state.ResumeTiming();
        CatalogueFiles files(data.dir);
        LoadReport report = LoadBase(*catalogue, files);
        benchmark::DoNotOptimize(report);
    }
    if (catalogue->bookCount != count) state.SkipWithError("LoadBase did not read every book");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.bookFile.size()));
}

// The bytes go into freshly mapped memory, as a start-up's read does.
std::size_t ReadAndCountLines(const std::filesystem::path& path) {
    return ReadIntoFreshMemory(path.c_str()).lines;
}

void BM_ReadAndCount(benchmark::State& state, std::int32_t count, synthetic::Style style) {
    const SizeData& data = DataFor(count, style);
    const std::filesystem::path path = data.dir / kBookFileName;
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = ReadAndCountLines(path);
        benchmark::DoNotOptimize(lines);
    }
    if (lines != static_cast<std::size_t>(count) + 1) state.SkipWithError("the raw read missed lines");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.bookFile.size()));
}

// Only building the records that LoadBase builds, from fields already
// split: the part of a load that the record types themselves cost (slots of
// 80 bytes, the texts copied side by side into one arena, the genre and
// shelf names shared with the tables).
void BM_MakeRecords(benchmark::State& state, std::int32_t count) {
    const SizeData& data = DataFor(count);
    const Catalogue& source = data.shuffled;
    auto books = std::make_unique<std::vector<cBook>>();
    for (auto _ : state) {
        state.PauseTiming();
        books = std::make_unique<std::vector<cBook>>();
        ::malloc_trim(0);  // fresh memory, as for LoadBase
        state.ResumeTiming();
        books->reserve(static_cast<std::size_t>(count) + 2);
        TextArena arena;
        books->emplace_back();
        for (std::int32_t i = 1; i <= count; ++i) {
            const cBook& from = source.books[static_cast<std::size_t>(i)];
            cBook& book = books->emplace_back();
            book.ID = from.ID;
            book.AVTOR = arena.Place(from.AVTOR);
            book.NAME = arena.Place(from.NAME);
            book.GOD = from.GOD;
            book.JANR.ID = from.JANR.ID;
            book.JANR.NAME = source.janrs[static_cast<std::size_t>(from.JANR.ID)].NAME;
            book.POLKA.ID = from.POLKA.ID;
            book.POLKA.NAME = source.polkas[static_cast<std::size_t>(from.POLKA.ID)].NAME;
        }
        books->emplace_back();
        benchmark::DoNotOptimize(books->data());
    }
}

// ---- save

void BM_SaveBase(benchmark::State& state, std::int32_t count) {
    const SizeData& data = DataFor(count);
    const std::filesystem::path dir = CopyOfData(data, "save-" + std::to_string(count));
    Catalogue catalogue = data.shuffled;
    // The first save of a run also keeps the old file as a backup; the
    // benchmark measures the saves after it.
    CatalogueFiles files(dir);
    if (!SaveBase(catalogue, files).ok()) state.SkipWithError("SaveBase failed");
    for (auto _ : state) {
        Expected<SaveOutcome> result = SaveBase(catalogue, files);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.bookFile.size()));
}

// One write of the whole file to a temporary file, its fsync, the rename over
// the target and the fsync of the directory: the syncs an atomic save needs.
bool WriteAndSync(const std::filesystem::path& dir, std::string_view bytes) {
    const std::filesystem::path target = dir / kBookFileName;
    const std::filesystem::path temp = dir / "bBook.tmw.tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0) ::close(dirFd);
    return ok;
}

void BM_WriteAndSync(benchmark::State& state, std::int32_t count) {
    const SizeData& data = DataFor(count);
    const std::filesystem::path dir = ScratchDir("write-" + std::to_string(count));
    bool ok = true;
    for (auto _ : state) ok = WriteAndSync(dir, data.bookFile) && ok;
    if (!ok) state.SkipWithError("the raw write failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.bookFile.size()));
}

// ---- sort

bool SortedOn(const Catalogue& catalogue, int key) {
    for (std::int32_t i = 1; i < catalogue.bookCount; ++i) {
        if (NeedSwap(catalogue, key, i, i + 1)) return false;
    }
    return true;
}

void BM_SortBase(benchmark::State& state, std::int32_t count, int key, bool ordered) {
    const SizeData& data = DataFor(count);
    const Catalogue& source = ordered ? data.ordered : data.shuffled;
    Catalogue catalogue = source;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.books = source.books;
        state.ResumeTiming();
        SortBase(catalogue, key);
    }
    if (!SortedOn(catalogue, key)) state.SkipWithError("SortBase left books out of order");
}

void BM_StdSort(benchmark::State& state, std::int32_t count, int key, bool ordered) {
    const SizeData& data = DataFor(count);
    const Catalogue& source = ordered ? data.ordered : data.shuffled;
    Catalogue catalogue = source;
    auto less = [key](const cBook& a, const cBook& b) {
        switch (key) {
            case kSortById:
                return a.ID < b.ID;
            case kSortByAuthor:
                return std::string_view(a.AVTOR) < std::string_view(b.AVTOR);
            case kSortByTitle:
                return std::string_view(a.NAME) < std::string_view(b.NAME);
            default:
                return a.GOD < b.GOD;
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.books = source.books;
        state.ResumeTiming();
        std::sort(catalogue.books.begin() + 1, catalogue.books.begin() + 1 + count, less);
    }
    if (!SortedOn(catalogue, key)) state.SkipWithError("std::sort left books out of order");
}

// std::sort of (key, slot) pairs: the least a sort of the records' numbers
// can cost, before any record is moved. Exit sorts by number, so this and
// base/WriteAndSync are Exit's own limit.
void BM_SortPairs(benchmark::State& state, std::int32_t count, bool ordered) {
    const SizeData& data = DataFor(count);
    const Catalogue& source = ordered ? data.ordered : data.shuffled;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs(static_cast<std::size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t i = 1; i <= count; ++i) {
            pairs[static_cast<std::size_t>(i - 1)] = {source.books[static_cast<std::size_t>(i)].ID, i};
        }
        state.ResumeTiming();
        std::sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(pairs.data());
    }
    if (!std::is_sorted(pairs.begin(), pairs.end())) state.SkipWithError("std::sort left pairs out of order");
}

// The diminishing-gap exchange sort written the plain way on a bare int32
// array of the keys' ranks, with nothing carried along: the least any
// simulation of those exchanges must cost. The ranks are made untimed.
void BM_BareExchange(benchmark::State& state, std::int32_t count, int key, bool ordered) {
    const SizeData& data = DataFor(count);
    const Catalogue& source = ordered ? data.ordered : data.shuffled;
    std::vector<std::int32_t> slots(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) slots[static_cast<std::size_t>(i)] = i + 1;
    auto greater = [&source, key](std::int32_t a, std::int32_t b) { return NeedSwap(source, key, a, b); };
    std::sort(slots.begin(), slots.end(),
              [&greater](std::int32_t a, std::int32_t b) { return greater(b, a); });
    std::vector<std::int32_t> ranks(static_cast<std::size_t>(count) + 1);
    std::int32_t rank = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (k > 0 && greater(slots[k], slots[k - 1])) ++rank;
        ranks[static_cast<std::size_t>(slots[k])] = rank;
    }
    std::vector<std::int32_t> keys;
    for (auto _ : state) {
        state.PauseTiming();
        keys = ranks;
        state.ResumeTiming();
        std::int32_t* k = keys.data();
        const std::int32_t n = count;
        for (std::int32_t gap = n / 2; gap > 0; gap /= 2) {
            bool swapped = true;
            while (swapped) {
                swapped = false;
                for (std::int32_t i = 1; i <= n - gap; ++i) {
                    if (k[i] > k[i + gap]) {
                        std::swap(k[i], k[i + gap]);
                        swapped = true;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(k);
    }
    if (!std::is_sorted(keys.begin() + 1, keys.end()))
        state.SkipWithError("the bare exchanges left keys out of order");
}

// ---- search

void BM_Search(benchmark::State& state, std::int32_t count, Query query) {
    const SizeData& data = DataFor(count);
    const std::string text = synthetic::QueryText(query);
    std::size_t hits = 0;
    for (auto _ : state) {
        std::vector<std::int32_t> rows = FindMatches(data.shuffled, text);
        hits = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (hits != static_cast<std::size_t>(synthetic::ExpectedHits(query, count))) {
        state.SkipWithError("FindMatches found an unexpected number of books");
    }
    state.counters["hits"] = static_cast<double>(hits);
}

// The search lines of every book, one after the other, as FindMatches
// defines them: ID, author, title, year, genre and shelf joined by spaces.
struct SearchLines {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // offset, length
    std::size_t longest = 0;
};

SearchLines MakeSearchLines(const Catalogue& catalogue) {
    SearchLines result;
    for (std::int32_t i = 1; i <= catalogue.bookCount; ++i) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        const std::size_t start = result.bytes.size();
        result.bytes += std::to_string(book.ID) + ' ' + book.AVTOR + ' ' + book.NAME + ' ' +
                        std::to_string(book.GOD) + ' ' + book.JANR.NAME + ' ' + book.POLKA.NAME;
        result.lines.emplace_back(start, result.bytes.size() - start);
        result.longest = std::max(result.longest, result.bytes.size() - start);
    }
    return result;
}

void BM_FoldAndMemmem(benchmark::State& state, std::int32_t count, Query query) {
    const SizeData& data = DataFor(count);
    const SearchLines lines = MakeSearchLines(data.shuffled);
    std::array<unsigned char, 256> upper{};
    for (int b = 0; b < 256; ++b)
        upper[static_cast<std::size_t>(b)] = UpperCp1251(static_cast<unsigned char>(b));
    std::string needle = synthetic::QueryText(query);
    UpperCp1251InPlace(needle);

    std::size_t hits = 0;
    std::unique_ptr<char[]> folded(new char[lines.longest]);
    for (auto _ : state) {
        std::vector<std::int32_t> rows;
        const char* bytes = lines.bytes.data();
        for (std::size_t row = 0; row < lines.lines.size(); ++row) {
            auto [offset, length] = lines.lines[row];
            for (std::size_t i = 0; i < length; ++i) {
                folded[i] = static_cast<char>(upper[static_cast<unsigned char>(bytes[offset + i])]);
            }
            if (::memmem(folded.get(), length, needle.data(), needle.size())) {
                rows.push_back(static_cast<std::int32_t>(row));
            }
        }
        hits = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (hits != static_cast<std::size_t>(synthetic::ExpectedHits(query, count))) {
        state.SkipWithError("the raw search found an unexpected number of books");
    }
    state.counters["hits"] = static_cast<double>(hits);
}

// A benchmark run with every fast path on its portable twin, to be read
// beside the same benchmark on the widest code the processor has.
template <auto kFunction, typename... Args>
void OnPortableCode(benchmark::State& state, Args... args) {
    ForcePortableCode(true);
    kFunction(state, args...);
    ForcePortableCode(false);
}

}  // namespace

void RegisterCoreBenchmarks() {
    for (std::int32_t count : Sizes()) {
        constexpr auto kVaried = synthetic::Style::Varied;
        constexpr auto kRealistic = synthetic::Style::Realistic;
        constexpr auto kShuffled = synthetic::Style::ShuffledRealistic;
        Register(Named("core/LoadBase", count), BM_LoadBase, count, kVaried);
        Register(Named("portable/LoadBase", count),
                 OnPortableCode<&BM_LoadBase, std::int32_t, synthetic::Style>, count, kVaried);
        Register(Named("base/ReadAndCount", count), BM_ReadAndCount, count, kVaried);
        // Realistic catalogues in their order of making, and shuffled.
        for (const auto& [style, name] :
             {std::pair{kRealistic, "realistic"}, std::pair{kShuffled, "shuffled"}}) {
            Register(Named(std::string("core/LoadBase/") + name, count), BM_LoadBase, count, style);
            Register(Named(std::string("portable/LoadBase/") + name, count),
                     OnPortableCode<&BM_LoadBase, std::int32_t, synthetic::Style>, count, style);
            Register(Named(std::string("base/ReadAndCount/") + name, count), BM_ReadAndCount, count, style);
        }
        Register(Named("base/MakeRecords", count), BM_MakeRecords, count);
        Register(Named("core/SaveBase", count), BM_SaveBase, count);
        Register(Named("base/WriteAndSync", count), BM_WriteAndSync, count);
        for (bool ordered : {false, true}) {
            for (const SortKey& key : kSortKeys) {
                const std::string suffix = std::string(key.name) + (ordered ? "/ordered" : "/shuffled");
                Register(Named("core/SortBase/" + suffix, count), BM_SortBase, count, key.key, ordered);
                if (!ordered) {
                    Register(Named("portable/SortBase/" + suffix, count),
                             OnPortableCode<&BM_SortBase, std::int32_t, int, bool>, count, key.key, ordered);
                }
                Register(Named("base/StdSort/" + suffix, count), BM_StdSort, count, key.key, ordered);
                if (key.key == kSortById) {
                    Register(Named("base/SortPairs/" + suffix, count), BM_SortPairs, count, ordered);
                }
                Register(Named("base/BareExchange/" + suffix, count), BM_BareExchange, count, key.key,
                         ordered);
            }
        }
        for (const NamedQuery& query : kQueries) {
            Register(Named(std::string("core/Search/") + query.name, count), BM_Search, count, query.query);
            Register(Named(std::string("portable/Search/") + query.name, count),
                     OnPortableCode<&BM_Search, std::int32_t, Query>, count, query.query);
            Register(Named(std::string("base/FoldAndMemmem/") + query.name, count), BM_FoldAndMemmem, count,
                     query.query);
        }
    }
}

}  // namespace tomewise::bench
