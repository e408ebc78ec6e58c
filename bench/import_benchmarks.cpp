// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import's work at each size: reading a UTF-8 CSV file of the
// synthetic catalogue's books (as tomewise-export writes them), checking
// every row, matching genres and shelves by name, and saving the books into
// an empty catalogue with the same tables, backup and syncs included.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_data.h"
#include "bench/registration.h"
#include "import/catalogue_import.h"
#include "store/catalogue_file_names.h"
#include "store/text_encoding.h"

namespace tomewise::bench {

namespace {

void AppendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
}

// The export's CSV of the catalogue of `data`, written once per size.
std::filesystem::path CsvFor(const SizeData& data) {
    const std::filesystem::path path =
        data.dir.parent_path() / ("import-" + std::to_string(data.count) + ".csv");
    if (std::filesystem::exists(path)) return path;
    std::string csv = "ID,Автор(ы),Название,Год издания,Жанр/Область,Полка\r\n";
    for (std::int32_t slot = 1; slot <= data.shuffled.bookCount; ++slot) {
        const cBook& book = data.shuffled.books[static_cast<std::size_t>(slot)];
        csv += std::to_string(book.ID) + ',';
        AppendField(csv, Cp1251ToUtf8(book.AVTOR));
        csv += ',';
        AppendField(csv, Cp1251ToUtf8(book.NAME));
        csv += ',' + std::to_string(book.GOD) + ',';
        AppendField(csv, Cp1251ToUtf8(book.JANR.NAME));
        csv += ',';
        AppendField(csv, Cp1251ToUtf8(book.POLKA.NAME));
        csv += "\r\n";
    }
    std::ofstream(path, std::ios::binary) << csv;
    return path;
}

void BM_Import(benchmark::State& state, std::int32_t count) {
    const SizeData& data = DataFor(count);
    const std::filesystem::path csv = CsvFor(data);
    std::int32_t imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dir = ScratchDir("import");
        for (const char* file : {kJanrFileName, kPolkaFileName}) {
            std::filesystem::copy_file(data.dir / file, dir / file);
        }
        std::ofstream(dir / kBookFileName, std::ios::binary) << "0\r\n";
        state.ResumeTiming();
        ImportRequest request;
        request.dir = dir;
        request.csv = csv;
        Outcome<ImportSummary> result = ImportCsv(request);
        if (!result.ok()) {
            state.SkipWithError(result.error().lines.front().c_str());
            return;
        }
        imported = static_cast<std::int32_t>(result.value().added);
    }
    if (imported != count) state.SkipWithError("the import did not add every book");
}

const bool registered = [] {
    for (std::int32_t count : Sizes()) Register(Named("import", count), BM_Import, count);
    return true;
}();

}  // namespace

}  // namespace tomewise::bench
