// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The import all or nothing: the folder locked, rows checked, tables then books saved, or refused.
#include "import/catalogue_import.h"

#include <optional>

#include "catalogue/table_folder.h"
#include "import/column_names.h"
#include "import/csv_reader.h"
#include "import/xml_books.h"
#include "store/folder_lock.h"
#include "store/load_base.h"
#include "store/regular_file.h"
#include "store/text_encoding.h"
#include "texts/error_text.h"
#include "texts/import_text.h"
#include "texts/load_problem_text.h"

namespace tomewise {

namespace {

// Runs one import from start to end: reads the file, locks the folder, loads the catalogue,
// appends the checked books in memory and saves only if nothing was refused. ImportCsv drives it
// and chooses ReadXmlFile or ReadCsvFile; both pass books to one BookRowReader, whose tally
// gathers faults, warnings and new names. Books from other programs go through ForeignBooks, which
// recasts them as rows under the catalogue's own columns, so they meet the same row reader as
// Tomewise's rows. The order matters: the lock comes before the load, the numbering after all rows
// are read, and the save last. The catalogue's names are in CP1251 and the messages in UTF-8,
// hence the conversions.
std::vector<std::string> ToUtf8(const std::vector<std::string>& names) {
    std::vector<std::string> utf8;
    utf8.reserve(names.size());
    for (const std::string& name : names) {
        utf8.push_back(Cp1251ToUtf8(name));
    }
    return utf8;
}

// Lists the faults the tally kept, then how many more there were, then the advice on unknown
// names, then the total. The tally may count more faults than it keeps: with 250 counted and 100
// kept, 100 lines are followed by "150 more" and a total of 250.
Refusal RowRefusal(const RowTally& tally, const std::string& csvName) {
    Refusal refusal;
    bool unknownNames = false;
    for (const RowFault& fault : tally.faults) {
        refusal.lines.push_back(FieldFaultLine(csvName, fault.row, fault.column, fault.reason));
        // Only remembered here, so that the advice on adding missing names appears once however
        // many rows need it.
        unknownNames = unknownNames || fault.unknownName;
    }
    if (tally.faultCount > tally.faults.size()) {
        refusal.lines.push_back(AndMore(tally.faultCount - tally.faults.size()));
    }
    if (unknownNames) {
        refusal.lines.emplace_back(kAddMissingAdvice);
    }
    refusal.lines.emplace_back(FaultCountLine(tally.faultCount));
    return refusal;
}

// Puts the warnings ahead of the refusal's own lines. Callers apply NamingEncoding first, so the
// reader sees warnings, then the encoding, then the faults.
Refusal WithWarnings(const std::vector<std::string>& warnings, Refusal refusal) {
    refusal.lines.insert(refusal.lines.begin(), warnings.begin(), warnings.end());
    return refusal;
}

// A refusal after the file was read says which encoding it was read in,
// unless that was UTF-8.
Refusal NamingEncoding(CsvEncoding encoding, Refusal refusal) {
    // Rows read in the wrong encoding can fail for that reason alone, so the line goes in front of
    // the faults it may explain.
    if (encoding != CsvEncoding::Utf8) {
        refusal.lines.insert(refusal.lines.begin(), FileReadInEncoding(EncodingName(encoding)));
    }
    return refusal;
}

// The catalogue as it stands, refused unless it loads cleanly.
Outcome<Catalogue> LoadCleanCatalogue(CatalogueFiles& files) {
    const std::filesystem::path& dir = files.Dir();
    Catalogue catalogue;
    const LoadReport report = LoadBase(catalogue, files);
    // Any problem at all refuses the import, because a later save would write back only what was
    // loaded.
    if (report.ok()) {
        return catalogue;
    }
    Refusal refusal;
    std::size_t missing = 0;
    for (const LoadProblem& problem : report.problems) {
        refusal.lines.push_back(DescribeProblem(problem));
        missing += problem.kind == LoadProblem::Kind::MissingFile ? 1 : 0;
    }
    // Three missing files are told as a folder with no catalogue in it; fewer as a catalogue that
    // failed to load. Either way the line follows those describing each problem.
    if (missing == 3) {
        refusal.lines.emplace_back(NoCatalogueInFolder(FullPath(dir)));
    } else {
        refusal.lines.push_back(DescribeLoadRefusal(report, std::string(kNothingImported)));
    }
    return refusal;
}

// What reading the file found beside its books.
struct FileRead {
    BookSource source = BookSource::Tomewise;
    CsvEncoding encoding = CsvEncoding::Utf8;
    LeftBehindTally left;
};

// Hands the books of another program's file to the row reader as rows of
// the catalogue's own columns, with the genre and shelf a book lacks.
class ForeignBooks {
  public:
    // The fallback is the name from the request, else the first entry of the catalogue's table,
    // else empty. Table names are converted because the rows handed on are UTF-8. Both are fixed
    // here, before any row is read, so entries added during the import do not change them.
    ForeignBooks(const ImportRequest& request, const Catalogue& catalogue)
        : genre_(!request.genre.empty()    ? request.genre
                 : catalogue.janrs.empty() ? std::string()
                                           : Cp1251ToUtf8(catalogue.janrs.front().NAME)),
          shelf_(!request.shelf.empty()     ? request.shelf
                 : catalogue.polkas.empty() ? std::string()
                                            : Cp1251ToUtf8(catalogue.polkas.front().NAME)) {}

    // The header those rows stand under.
    static CsvRecord Header(int row) {
        CsvRecord header;
        header.row = row;
        // The order must match the fields Take puts into `scratch_`; the row reader learns from
        // this header which position holds what, so a change in one needs the same change in the
        // other.
        for (const BookColumn column : {BookColumn::Id, BookColumn::Author, BookColumn::Title,
                                        BookColumn::Year, BookColumn::Genre, BookColumn::Shelf}) {
            header.fields.emplace_back(ColumnNames(column).front());
        }
        return header;
    }

    // Moves the strings out of `book`, so the caller must fill it afresh before using it again, as
    // CsvSourceRows::Read does by resetting it.
    void Take(SourceBook& book, BookRowReader& rows, std::vector<cBook>& books) const {
        scratch_.row = book.row;
        if (book.genre.empty()) {
            book.genre = genre_;
        }
        if (book.shelf.empty()) {
            book.shelf = shelf_;
        }
        scratch_.fields = {std::move(book.id),   std::move(book.author), std::move(book.title),
                           std::move(book.year), std::move(book.genre),  std::move(book.shelf)};
        rows.ReadRow(scratch_, books);
    }

  private:
    std::string genre_;
    std::string shelf_;
    mutable CsvRecord scratch_;  // one row's storage, used again for the next
};

// The rows of a CSV file (this program's own or another's export) into
// `books`, all of them checked.
Outcome<void> ReadCsvFile(std::string bytes, const ImportRequest& request, const std::string& csvName,
                          const ForeignBooks& foreign, BookRowReader& rows, std::vector<cBook>& books,
                          FileRead& read) {
    // An encoding named in the request is passed on; without one it is told from the bytes.
    DecodedCsv text = DecodeCsvBytes(std::move(bytes), request.encoding);
    if (text.error) {
        // Refused without NamingEncoding, since the text was not decoded and there is no reading
        // to name.
        return RefuseWith(NothingImported(csvName + ": " + *text.error));
    }
    read.encoding = text.encoding;
    const auto refuse = [&text](std::string line) {
        return NamingEncoding(text.encoding, RefuseWith(std::move(line)));
    };
    CsvReader reader(text.utf8);
    CsvRecord record;
    // No first record means either a broken one, reported with its row, or a file with nothing in
    // it, reported as lacking a header.
    if (!reader.Next(record)) {
        return refuse(NothingImported(csvName + ": " +
                                      (reader.Error() ? RowPlace(reader.ErrorRow()) + ": " + *reader.Error()
                                                      : std::string(kNoHeaderRow))));
    }
    // A source named in the request wins over the header; a header that fits no foreign source is
    // taken as Tomewise's own.
    read.source = request.from ? *request.from : CsvSourceOfHeader(record).value_or(BookSource::Tomewise);
    CsvSourceRows sourceRows;
    if (read.source != BookSource::Tomewise) {
        if (const std::optional<std::string> unusable = sourceRows.ReadHeader(read.source, record)) {
            return refuse(NothingImported(AtFileRow(csvName, record.row) + ": " + *unusable));
        }
        // The foreign header has served its purpose and is replaced by the catalogue's own, with
        // the row number kept so that a message still points at the right place in the file.
        record = ForeignBooks::Header(record.row);
    }
    if (const std::optional<std::string> unusable = rows.ReadHeader(record)) {
        return refuse(NothingImported(AtFileRow(csvName, record.row) + ": " + *unusable));
    }
    if (read.source != BookSource::Tomewise) {
        // Makes messages about a row name the columns as the user sees them in the file, not by
        // the captions just substituted.
        rows.NameColumns(sourceRows.Captions());
    }
    SourceBook book;
    // Faulty rows do not stop the loop; they gather in the tally, so one refusal can tell of them
    // all. A record for which Read returns false is passed over.
    while (reader.Next(record)) {
        if (read.source == BookSource::Tomewise) {
            rows.ReadRow(record, books);
        } else if (sourceRows.Read(record, book, read.left)) {
            foreign.Take(book, rows, books);
        }
    }
    text.utf8 = std::string();  // the books hold what they need
    RowTally& tally = rows.Tally();
    // Next also returns false on an error, so the end of the loop alone does not mean the file was
    // read through. This comes before the fault count, which would cover only the rows up to the
    // break.
    if (reader.Error()) {
        return WithWarnings(tally.warnings, refuse(NothingImported(AtFileRow(csvName, reader.ErrorRow()) +
                                                                   ": " + *reader.Error())));
    }
    if (tally.faultCount > 0) {
        return WithWarnings(tally.warnings, NamingEncoding(text.encoding, RowRefusal(tally, csvName)));
    }
    return {};
}

// The books of a Tellico or GCstar file into `books`, all of them checked.
Outcome<void> ReadXmlFile(std::string_view bytes, const ImportRequest& request, const std::string& fileName,
                          const ForeignBooks& foreign, BookRowReader& rows, std::vector<cBook>& books,
                          FileRead& read) {
    XmlBooks found;
    bool named = false;
    // ReadXmlBooks calls back once for each book, and rows are checked as they come. A refusal can
    // therefore arrive after some books are already in `books`; the caller then drops the whole
    // catalogue in memory.
    const std::optional<std::string> refused =
        ReadXmlBooks(bytes, request.from, found, read.left, [&](SourceBook& book) {
            if (!named) {
                // The first book comes after the fields are known, the shelf's among them.
                (void)rows.ReadHeader(ForeignBooks::Header(0));
                rows.NameColumns(found.captions);
                named = true;
            }
            foreign.Take(book, rows, books);
        });
    read.source = found.source;
    RowTally& tally = rows.Tally();
    if (refused) {
        return WithWarnings(tally.warnings, RefuseWith(NothingImported(fileName + ", " + *refused)));
    }
    if (tally.faultCount > 0) {
        return WithWarnings(tally.warnings, RowRefusal(tally, fileName));
    }
    return {};
}

}  // namespace

Outcome<ImportSummary> ImportCsv(const ImportRequest& request) {
    const std::string csvName = request.csv.filename().string();
    // Read before the lock is taken, so a file that cannot be read is refused without touching the
    // folder.
    Expected<RegularFile> file = ReadRegularFile(request.csv, request.csv.string());
    if (!file.ok()) {
        return RefuseWith(DescribeError(file.error()));
    }

    // Declared at this level so that the lock lasts until the function returns, covering load,
    // checks and save as one; released earlier, another holder could change the catalogue in
    // between. A dry run writes nothing and takes none.
    std::optional<FolderLock> lock;
    if (!request.dryRun) {
        Expected<FolderLock> locked = FolderLock::AcquireForCatalogue(request.dir);
        if (!locked.ok()) {
            Refusal refusal = RefuseWith(DescribeError(NamingFolder(locked.error(), request.dir)));
            if (locked.error().kind == ErrorKind::FolderLocked) {
                refusal.lines.emplace_back(kCloseWindowAndRetry);
            }
            return refusal;
        }
        lock = std::move(locked.value());
    }
    std::vector<std::string> notices;
    // Acquiring can succeed without a lock being held. The import then goes on, with a notice
    // unless the folder refuses writes anyway.
    if (lock && !lock->Held() && !FolderRefusesWrites(request.dir)) {
        notices.push_back(DescribeFolderNotLockable());
    }

    CatalogueFiles files(request.dir);
    Outcome<Catalogue> loaded = LoadCleanCatalogue(files);
    if (!loaded.ok()) {
        return loaded.error();
    }
    Catalogue& catalogue = loaded.value();

    const RowRules rules{request.addMissing, request.strict, request.skipExisting, request.keepIds};
    BookRowReader rows(catalogue, rules);
    // The new books go straight after the last one; the spare slot comes back after them.
    const auto first = static_cast<std::size_t>(catalogue.bookCount) + 1;
    catalogue.books.resize(first);
    const ForeignBooks foreign(request, catalogue);
    FileRead read;
    std::string& bytes = file.value().bytes;
    // Decided here, while `bytes` is still whole: the CSV branch below moves it away, and it must
    // not be read after that.
    const bool xml = request.from
                         ? *request.from == BookSource::Tellico || *request.from == BookSource::Gcstar
                         : LooksLikeXmlCatalogue(bytes);
    Outcome<void> readOk =
        xml ? ReadXmlFile(bytes, request, csvName, foreign, rows, catalogue.books, read)
            : ReadCsvFile(std::move(bytes), request, csvName, foreign, rows, catalogue.books, read);
    if (!readOk.ok()) {
        return readOk.error();
    }
    RowTally& tally = rows.Tally();
    // Waits until every row has passed, and has to come before the summary reads the first and
    // last IDs.
    rows.NumberBooks(catalogue.books, first);

    ImportSummary summary;
    summary.added = catalogue.books.size() - first;
    // With nothing added, books[first] would lie past the end, so both numbers stay 0.
    if (summary.added > 0) {
        summary.firstId = catalogue.books[first].ID;
        summary.lastId = catalogue.books.back().ID;
    }
    // Copied, not moved like the transliterations and warnings below, because the save still needs
    // both lists in the catalogue's encoding.
    summary.newGenres = ToUtf8(tally.newGenres);
    summary.newShelves = ToUtf8(tally.newShelves);
    summary.existing = tally.existing;
    summary.existingSkipped = request.skipExisting;
    summary.keptIds = tally.keptIds;
    summary.encoding = read.encoding;
    summary.source = read.source;
    summary.leftBehind = DescribeLeftBehind(read.left);
    summary.transliterated = std::move(tally.transliterated);
    summary.transliteratedCount = tally.transliteratedCount;
    summary.warnings = std::move(tally.warnings);
    summary.warnings.insert(summary.warnings.begin(), notices.begin(), notices.end());
    if (request.dryRun) {
        // The books can be moved out because the catalogue is local and is dropped on return; the
        // summary carries them already numbered.
        summary.books.assign(std::make_move_iterator(catalogue.books.begin() + static_cast<long>(first)),
                             std::make_move_iterator(catalogue.books.end()));
        return summary;
    }
    // Nothing to append means no save at all, so the catalogue's files are left as they were.
    if (summary.added == 0) {
        return summary;
    }
    catalogue.books.emplace_back();
    // Puts back the spare slot and takes both extra slots off the count. Three books added to 10
    // make 14 slots, 15 with the spare, and a count of 13.
    catalogue.bookCount = static_cast<std::int32_t>(catalogue.books.size()) - 2;
    // The only step that writes the catalogue. Every refusal before it leaves the files unchanged,
    // since the work until then was on the copy in memory.
    if (Outcome<void> saved = SaveBooksWithNewEntries(catalogue, files, tally.newGenres, tally.newShelves);
        !saved.ok()) {
        return saved.error();
    }
    // Asked after the save, on the same `files` object that carried it out, and passed on as a
    // warning because the import itself succeeded.
    if (!files.OtherVersionKept().empty()) {
        summary.warnings.push_back(DescribeOtherVersionKept(files.OtherVersionKept()));
    }
    return summary;
}

}  // namespace tomewise
