// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "import/catalogue_import.h"

#include <optional>

#include "cli/regular_file.h"
#include "cli/table_folder.h"
#include "cli/text_encoding.h"
#include "import/csv_reader.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "texts/error_text.h"
#include "texts/load_problem_text.h"

namespace tomewise {

namespace {

std::vector<std::string> ToUtf8(const std::vector<std::string>& names) {
    std::vector<std::string> utf8;
    utf8.reserve(names.size());
    for (const std::string& name : names) {
        utf8.push_back(Cp1251ToUtf8(name));
    }
    return utf8;
}

Refusal RowRefusal(const BookRows& rows, const std::string& csvName) {
    Refusal refusal;
    bool unknownNames = false;
    for (const RowFault& fault : rows.faults) {
        refusal.lines.push_back(csvName + ", строка " + std::to_string(fault.line) + ", столбец «" +
                                fault.column + "»: " + fault.reason);
        unknownNames = unknownNames || fault.unknownName;
    }
    if (unknownNames) {
        refusal.lines.emplace_back(
            "недостающие жанры и полки добавляет tomewise-tables add genre|shelf НАЗВАНИЕ или импорт с "
            "--add-missing");
    }
    refusal.lines.emplace_back("ошибок: " + std::to_string(rows.faults.size()) + "; ничего не импортировано");
    return refusal;
}

// The catalogue as it stands, refused unless it loads cleanly.
Outcome<Catalogue> LoadCleanCatalogue(CatalogueFiles& files) {
    const std::filesystem::path& dir = files.Dir();
    Catalogue catalogue;
    const LoadReport report = LoadBase(catalogue, files);
    if (report.ok()) {
        return catalogue;
    }
    Refusal refusal;
    std::size_t missing = 0;
    for (const LoadProblem& problem : report.problems) {
        refusal.lines.push_back(DescribeProblem(problem));
        missing += problem.kind == LoadProblem::Kind::MissingFile ? 1 : 0;
    }
    if (missing == 3) {
        refusal.lines.emplace_back("в папке " + dir.string() +
                                   " нет каталога; новый создаёт команда tomewise-tables init");
    } else {
        refusal.lines.emplace_back("каталог загружается с ошибками; исправьте их, ничего не импортировано");
    }
    return refusal;
}

}  // namespace

Outcome<ImportSummary> ImportCsv(const ImportRequest& request) {
    const std::string csvName = request.csv.filename().string();
    Expected<RegularFile> file = ReadRegularFile(request.csv, request.csv.string());
    if (!file.ok()) {
        return RefuseWith(DescribeError(file.error()));
    }

    std::optional<FolderLock> lock;
    if (!request.dryRun) {
        Expected<FolderLock> locked = FolderLock::AcquireForCatalogue(request.dir);
        if (!locked.ok()) {
            Refusal refusal = RefuseWith(DescribeError(locked.error()));
            if (locked.error().kind == ErrorKind::FolderLocked) {
                refusal.lines.emplace_back("закройте окно Tomewise с этим каталогом и повторите");
            }
            return refusal;
        }
        lock = std::move(locked.value());
    }

    CatalogueFiles files(request.dir);
    Outcome<Catalogue> loaded = LoadCleanCatalogue(files);
    if (!loaded.ok()) {
        return loaded.error();
    }
    Catalogue& catalogue = loaded.value();

    const CsvTable csv = ParseCsv(DecodeCsvText(file.value().bytes).utf8);
    file.value().bytes.clear();
    if (csv.error) {
        return RefuseWith(csvName + ", строка " + std::to_string(csv.errorLine) + ": " + *csv.error +
                          "; ничего не импортировано");
    }
    BookRows rows = ReadBookRows(csv, catalogue, request.addMissing);
    if (rows.headerError) {
        return RefuseWith(csvName + ", строка 1: " + *rows.headerError + "; ничего не импортировано");
    }
    if (!rows.faults.empty()) {
        return RowRefusal(rows, csvName);
    }

    ImportSummary summary{std::move(rows.books), ToUtf8(rows.newGenres), ToUtf8(rows.newShelves)};
    if (request.dryRun || summary.books.empty()) {
        return summary;
    }
    // The spare slot after the last book moves behind the new ones.
    catalogue.books.resize(static_cast<std::size_t>(catalogue.bookCount) + 1);
    catalogue.books.insert(catalogue.books.end(), summary.books.begin(), summary.books.end());
    catalogue.books.emplace_back();
    catalogue.bookCount += static_cast<std::int32_t>(summary.books.size());
    if (Outcome<void> saved = SaveBooksWithNewEntries(catalogue, files, rows.newGenres, rows.newShelves);
        !saved.ok()) {
        return saved.error();
    }
    return summary;
}

}  // namespace tomewise
