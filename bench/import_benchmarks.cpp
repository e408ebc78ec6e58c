// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-import's work at each size: reading a UTF-8 CSV file of the
// synthetic catalogue's books (as tomewise-export writes them), checking
// every row, matching genres and shelves by name, and saving the books into
// an empty catalogue with the same tables, backup and syncs included; and
// the UTF-8 check and conversion of that text alone, beside their portable
// twins.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "bench/registration.h"
#include "import/catalogue_import.h"
#include "store/catalogue_file_names.h"
#include "store/code_paths.h"
#include "store/text_encoding.h"
#include "store/utf8_validator.h"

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

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// The import's own UTF-8 work on the same CSV text: the check that tells
// the file is UTF-8, and every line converted to Windows-1251 as the fields
// are (the separators and quotes are ASCII like the rest).
void BM_Utf8Check(benchmark::State& state, std::int32_t count) {
    const std::string text = ReadAll(CsvFor(DataFor(count)));
    bool valid = true;
    for (auto _ : state) {
        valid = IsValidUtf8(text) && valid;
    }
    if (!valid) state.SkipWithError("the CSV is not UTF-8");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Utf8ToCp1251(benchmark::State& state, std::int32_t count) {
    const std::string text = ReadAll(CsvFor(DataFor(count)));
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    std::size_t converted = 0;
    for (auto _ : state) {
        converted = 0;
        for (std::string_view line : lines) {
            const Cp1251Text bytes = Utf8ToCp1251(line);
            converted += bytes.status == Cp1251Text::Status::Ok ? 1 : 0;
        }
    }
    if (converted != lines.size()) state.SkipWithError("a line did not convert");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <auto kFunction>
void OnPortableCode(benchmark::State& state, std::int32_t count) {
    ForcePortableCode(true);
    kFunction(state, count);
    ForcePortableCode(false);
}

}  // namespace

void RegisterImportBenchmarks() {
    for (std::int32_t count : Sizes()) {
        Register(Named("import", count), BM_Import, count);
        Register(Named("import/Utf8Check", count), BM_Utf8Check, count);
        Register(Named("portable/import/Utf8Check", count), OnPortableCode<&BM_Utf8Check>, count);
        Register(Named("import/Utf8ToCp1251", count), BM_Utf8ToCp1251, count);
        Register(Named("portable/import/Utf8ToCp1251", count), OnPortableCode<&BM_Utf8ToCp1251>, count);
    }
}

}  // namespace tomewise::bench
