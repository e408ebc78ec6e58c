// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "import/catalogue_import.h"

#include <optional>

#include "cli/regular_file.h"
#include "cli/table_folder.h"
#include "cli/text_encoding.h"
#include "import/column_names.h"
#include "import/csv_reader.h"
#include "store/folder_lock.h"
#include "store/load_base.h"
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

Refusal RowRefusal(const RowTally& tally, const std::string& csvName) {
    Refusal refusal;
    bool unknownNames = false;
    for (const RowFault& fault : tally.faults) {
        refusal.lines.push_back(csvName + ", строка " + std::to_string(fault.row) + ", столбец «" +
                                fault.column + "»: " + fault.reason);
        unknownNames = unknownNames || fault.unknownName;
    }
    if (tally.faultCount > tally.faults.size()) {
        refusal.lines.push_back("и ещё " + std::to_string(tally.faultCount - tally.faults.size()));
    }
    if (unknownNames) {
        refusal.lines.emplace_back(
            "недостающие жанры и полки добавляет tomewise-tables add genre|shelf НАЗВАНИЕ или импорт с "
            "--add-missing");
    }
    refusal.lines.emplace_back("ошибок: " + std::to_string(tally.faultCount) + "; ничего не импортировано");
    return refusal;
}

Refusal WithWarnings(const std::vector<std::string>& warnings, Refusal refusal) {
    refusal.lines.insert(refusal.lines.begin(), warnings.begin(), warnings.end());
    return refusal;
}

// A refusal after the file was read says which encoding it was read in,
// unless that was UTF-8.
Refusal NamingEncoding(CsvEncoding encoding, Refusal refusal) {
    if (encoding != CsvEncoding::Utf8) {
        refusal.lines.insert(refusal.lines.begin(),
                             "файл прочитан в кодировке " + std::string(EncodingName(encoding)));
    }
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
    std::vector<std::string> notices;
    if (lock && !lock->Held()) {
        notices.push_back(DescribeFolderNotLockable());
    }

    CatalogueFiles files(request.dir);
    Outcome<Catalogue> loaded = LoadCleanCatalogue(files);
    if (!loaded.ok()) {
        return loaded.error();
    }
    Catalogue& catalogue = loaded.value();

    DecodedCsv text = DecodeCsvBytes(std::move(file.value().bytes), request.encoding);
    if (text.error) {
        return RefuseWith(csvName + ": " + *text.error + "; ничего не импортировано");
    }
    const auto refuse = [&text](std::string line) {
        return NamingEncoding(text.encoding, RefuseWith(std::move(line)));
    };
    CsvReader reader(text.utf8);
    CsvRecord record;
    if (!reader.Next(record)) {
        return refuse(csvName + ": " +
                      (reader.Error() ? "строка " + std::to_string(reader.ErrorRow()) + ": " + *reader.Error()
                                      : std::string("в файле нет строки заголовка с названиями столбцов")) +
                      "; ничего не импортировано");
    }
    const RowRules rules{request.addMissing, request.strict, request.skipExisting, request.keepIds};
    BookRowReader rows(catalogue, rules);
    const BookSource source =
        request.from ? *request.from : CsvSourceOfHeader(record).value_or(BookSource::Tomewise);
    CsvSourceRows sourceRows;
    LeftBehindTally left;
    CsvRecord sourceRecord;  // a foreign record as the catalogue's columns
    if (source != BookSource::Tomewise) {
        if (const std::optional<std::string> unusable = sourceRows.ReadHeader(source, record)) {
            return refuse(csvName + ", строка " + std::to_string(record.row) + ": " + *unusable +
                          "; ничего не импортировано");
        }
        for (const BookColumn column : {BookColumn::Author, BookColumn::Title, BookColumn::Year,
                                        BookColumn::Genre, BookColumn::Shelf}) {
            sourceRecord.fields.emplace_back(ColumnNames(column).front());
        }
        sourceRecord.row = record.row;
        record = sourceRecord;
    }
    if (const std::optional<std::string> unusable = rows.ReadHeader(record)) {
        return refuse(csvName + ", строка " + std::to_string(record.row) + ": " + *unusable +
                      "; ничего не импортировано");
    }
    const std::string genre = !request.genre.empty()    ? request.genre
                              : catalogue.janrs.empty() ? std::string()
                                                        : Cp1251ToUtf8(catalogue.janrs.front().NAME);
    const std::string shelf = !request.shelf.empty()     ? request.shelf
                              : catalogue.polkas.empty() ? std::string()
                                                         : Cp1251ToUtf8(catalogue.polkas.front().NAME);
    if (source != BookSource::Tomewise) {
        rows.NameColumns(sourceRows.Captions());
    }
    // The new books go straight after the last one; the spare slot comes back after them.
    const auto first = static_cast<std::size_t>(catalogue.bookCount) + 1;
    catalogue.books.resize(first);
    SourceBook book;
    while (reader.Next(record)) {
        if (source == BookSource::Tomewise) {
            rows.ReadRow(record, catalogue.books);
        } else if (sourceRows.Read(record, book, left)) {
            sourceRecord.row = book.row;
            if (book.genre.empty()) {
                book.genre = genre;
            }
            if (book.shelf.empty()) {
                book.shelf = shelf;
            }
            sourceRecord.fields = {std::move(book.author), std::move(book.title), std::move(book.year),
                                   std::move(book.genre), std::move(book.shelf)};
            rows.ReadRow(sourceRecord, catalogue.books);
        }
    }
    text.utf8 = std::string();  // the books hold what they need
    RowTally& tally = rows.Tally();
    if (reader.Error()) {
        return WithWarnings(tally.warnings, refuse(csvName + ", строка " + std::to_string(reader.ErrorRow()) +
                                                   ": " + *reader.Error() + "; ничего не импортировано"));
    }
    if (tally.faultCount > 0) {
        return WithWarnings(tally.warnings, NamingEncoding(text.encoding, RowRefusal(tally, csvName)));
    }
    rows.NumberBooks(catalogue.books, first);

    ImportSummary summary;
    summary.added = catalogue.books.size() - first;
    if (summary.added > 0) {
        summary.firstId = catalogue.books[first].ID;
        summary.lastId = catalogue.books.back().ID;
    }
    summary.newGenres = ToUtf8(tally.newGenres);
    summary.newShelves = ToUtf8(tally.newShelves);
    summary.existing = tally.existing;
    summary.existingSkipped = request.skipExisting;
    summary.keptIds = tally.keptIds;
    summary.encoding = text.encoding;
    summary.source = source;
    summary.leftBehind = DescribeLeftBehind(left);
    summary.transliterated = std::move(tally.transliterated);
    summary.transliteratedCount = tally.transliteratedCount;
    summary.warnings = std::move(tally.warnings);
    summary.warnings.insert(summary.warnings.begin(), notices.begin(), notices.end());
    if (request.dryRun) {
        summary.books.assign(std::make_move_iterator(catalogue.books.begin() + static_cast<long>(first)),
                             std::make_move_iterator(catalogue.books.end()));
        return summary;
    }
    if (summary.added == 0) {
        return summary;
    }
    catalogue.books.emplace_back();
    catalogue.bookCount = static_cast<std::int32_t>(catalogue.books.size()) - 2;
    if (Outcome<void> saved = SaveBooksWithNewEntries(catalogue, files, tally.newGenres, tally.newShelves);
        !saved.ok()) {
        return saved.error();
    }
    if (!files.OtherVersionKept().empty()) {
        summary.warnings.push_back(DescribeOtherVersionKept(files.OtherVersionKept()));
    }
    return summary;
}

}  // namespace tomewise
