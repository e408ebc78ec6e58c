// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// CSV rows read into books: the header's columns, each field checked, genres and shelves matched.
#include "import/book_rows.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "export/formula_trigger.h"
#include "import/column_names.h"
#include "import/message_field.h"
#include "import/transliteration.h"
#include "store/cp1251.h"
#include "store/field_text.h"
#include "store/text_encoding.h"
#include "texts/import_text.h"
#include "texts/text_fault_text.h"

namespace tomewise {

namespace {

// Empty text counts as blank, as the loop finds nothing against it. Only the space and the tab are
// skipped; a no-break space makes the text non-blank.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// The result serves as a lookup key for genre and shelf names; the name itself keeps its own
// spelling.
std::string Upper(std::string_view cp1251) {
    std::string upper;
    AppendUpperCp1251(upper, cp1251);
    return upper;
}

// The text without the one "'" the export puts before a formula trigger
// (a run of them followed by a trigger loses its first).
std::string_view WithoutFormulaGuard(std::string_view utf8) {
    // "'=1" becomes "=1" and "''=1" becomes "'=1", while "'tis" stays whole because "t" is no
    // trigger. Text made only of apostrophes also stays: the npos test must come first, since
    // substr would throw on npos. The result is a view into the argument's storage.
    if (!utf8.starts_with('\'')) {
        return utf8;
    }
    const std::size_t after = utf8.find_first_not_of('\'');
    if (after == std::string_view::npos || !StartsWithFormulaTrigger(utf8.substr(after), true)) {
        return utf8;
    }
    return utf8.substr(1);
}

// Takes a whole decimal number or nothing: " +1984 " gives 1984, while "1984a", "19 84", an empty
// text and a number beyond 32 bits give nullopt. Spaces and the plus sign are removed by hand
// because std::from_chars accepts neither.
std::optional<std::int32_t> ParseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The test of `at` refuses trailing characters, at which from_chars stops without an error.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// Mixes the five fields that make two books equal, with unsigned arithmetic that may wrap. The
// casts keep a negative year to its low 32 bits, so -1 enters as 4294967295. Different books can
// share a key, so a match has to be confirmed field by field, as IsInCatalogue does.
std::uint64_t BookKey(std::string_view author, std::string_view title, std::int32_t year, std::int32_t genre,
                      std::int32_t shelf) {
    std::uint64_t key = std::hash<std::string_view>{}(author);
    key = key * 1000003U ^ std::hash<std::string_view>{}(title);
    key = key * 1000003U ^ static_cast<std::uint32_t>(year);
    key = key * 1000003U ^ static_cast<std::uint32_t>(genre);
    return key * 1000003U ^ static_cast<std::uint32_t>(shelf);
}

// Counts from 1 for the reader: field 0 is "№1".
std::string FieldPosition(std::size_t field) { return "№" + std::to_string(field + 1); }

}  // namespace

// Calls go in this order: ReadHeader, which must return nullopt, then ReadRow for each row, then
// NumberBooks once. The catalogue is held by reference and must outlive the reader. Its books are
// indexed here once, by slot rather than by pointer, since the list may grow and move while rows
// are appended. Books from the file never enter this index, so two equal rows of one file do not
// count as existing.
BookRowReader::BookRowReader(const Catalogue& catalogue, RowRules rules)
    : catalogue_(catalogue), rules_(rules), genres_(catalogue.janrs), shelves_(catalogue.polkas) {
    // -1 marks a column the header lacks; the array's initial zeros would point at the first
    // field.
    fieldOf_.fill(-1);
    for (std::int32_t slot = 1; slot <= catalogue.bookCount; ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        existing_.emplace(BookKey(book.AVTOR, book.NAME, book.GOD, book.JANR.ID, book.POLKA.ID), slot);
    }
}

std::optional<std::string> BookRowReader::ReadHeader(const CsvRecord& header) {
    headerWidth_ = header.fields.size();
    std::string unknown;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& caption = header.fields[i];
        // captions_ and captionless_ get one entry for every header field, even a blank or unknown
        // one, so that both can be indexed by field position.
        captions_.push_back(IsBlank(caption) ? FieldPosition(i) : MessageField(caption));
        captionless_.push_back(IsBlank(caption) ? 1 : 0);
        if (IsBlank(caption)) {
            continue;  // unused unless a row fills it, see ReadRow
        }
        const std::optional<BookColumn> column = ColumnOfCaption(caption);
        if (!column) {
            unknown += (unknown.empty() ? "«" : ", «") + captions_.back() + "»";
            continue;
        }
        int& field = fieldOf_[IndexOf(*column)];
        // Field 0 is a valid position, hence the comparison with zero rather than a test for
        // non-zero. A repeated column ends the reading at once, before unknown or missing ones are
        // reported.
        if (field >= 0) {
            return ColumnTwice(captions_.back());
        }
        field = static_cast<int>(i);
    }
    if (!unknown.empty()) {
        if (rules_.strict) {
            return UnknownColumns(unknown, AcceptedColumnNames());
        }
        tally_.warnings.push_back(UnknownColumnsSkipped(unknown, AcceptedColumnNames()));
    }
    // Collects all missing columns into one message, each under the first of its accepted names.
    // ID is exempt, because NumberBooks can number books without it.
    std::string missing;
    for (BookColumn column : kBookColumns) {
        if (column != BookColumn::Id && fieldOf_[IndexOf(column)] < 0) {
            missing += (missing.empty() ? "«" : ", «") + std::string(ColumnNames(column).front()) + "»";
        }
    }
    if (!missing.empty()) {
        return HeaderLacksColumns(missing, AcceptedColumnNames());
    }
    return std::nullopt;
}

// faultCount goes on rising after the list is full, so it, not the list's size, tells whether a
// fault occurred.
void BookRowReader::Count(RowFault fault) {
    ++tally_.faultCount;
    if (tally_.faults.size() < kKeptFaults) {
        tally_.faults.push_back(std::move(fault));
    }
}

// The column must be in the header, since its field position indexes captions_. A successful
// ReadHeader ensures this for the five required columns.
void BookRowReader::Fault(const CsvRecord& record, BookColumn column, std::string reason, bool unknownName) {
    Count({record.row, captions_[static_cast<std::size_t>(fieldOf_[IndexOf(column)])], std::move(reason),
           unknownName});
}

// Takes one field through guard removal, space folding for names, and conversion to Windows-1251.
// On failure it records the fault, returns false and leaves `out` as it was.
bool BookRowReader::TextField(const CsvRecord& record, BookColumn column, bool isName, Text& out) {
    const auto field = static_cast<std::size_t>(fieldOf_[IndexOf(column)]);
    if (field >= record.fields.size()) {
        Fault(record, column, kRowLacksField);
        return false;
    }
    std::string_view value = WithoutFormulaGuard(record.fields[field]);
    // Declared outside the branch because `value` becomes a view of it and is used to the end of
    // the method.
    std::string folded;
    if (isName) {
        folded = FoldSpaces(value);
        value = folded;
    }
    FieldText converted = MakeFieldText(value, false);
    // Only characters outside Windows-1251 lead to a second try. If no transliteration exists, the
    // first fault stands; if the transliterated text is refused as well, that newer fault is the
    // one reported.
    if (converted.fault == TextFault::NotInCp1251 && !rules_.strict) {
        if (const std::optional<std::string> plain = TransliterateToCp1251(value)) {
            FieldText transliterated = MakeFieldText(*plain, false);
            if (!transliterated.fault) {
                // Whole, so that the change shows wherever it is in a long title.
                constexpr std::size_t kWholeField = 200;
                rowChanges_ += (rowChanges_.empty() ? "«" : ", «") + MessageField(value, kWholeField) +
                               "» → «" + MessageField(*plain, kWholeField) + "»";
            }
            converted = std::move(transliterated);
        }
    }
    if (converted.fault) {
        Fault(record, column,
              *converted.fault == TextFault::Empty
                  ? kFieldEmpty
                  : DescribeTextFault(*converted.fault, MessageField(converted.character)));
        return false;
    }
    // A name is not placed in arena_; on a match Reference replaces it with the table's own text.
    out = isName ? Text(converted.bytes) : arena_.Place(converted.bytes);
    return true;
}

// Turns a genre or shelf name into its table position. On a match the book takes the table's
// spelling, so a row with "ПОЭЗИЯ" gets "Поэзия" if the table has it so. With addMissing a new
// name is entered even if another field of the same row is at fault.
bool BookRowReader::Reference(const CsvRecord& record, BookColumn column, NameIndex& index,
                              std::vector<std::string>& added, const char* file, std::int32_t& id,
                              Text& name) {
    if (!TextField(record, column, true, name)) {
        return false;
    }
    std::string key = Upper(name);
    if (const std::optional<std::int32_t> position = index.Find(key)) {
        id = *position;
        name = index.NameAt(id);
        return true;
    }
    if (rules_.addMissing) {
        id = index.Append(std::move(key), name);
        added.push_back(name.str());
        return true;
    }
    // The name is already in Windows-1251 here and has to go back to UTF-8 for the message.
    Fault(record, column, NameNotInTable(MessageField(Cp1251ToUtf8(name)), file), true);
    return false;
}

// The key narrows the search and the comparison decides. Both must cover the same five fields: one
// compared here but left out of BookKey does no harm, but one added only to BookKey would hide
// equal books. Author and title are compared byte by byte, so a difference in case makes another
// book; the book's ID plays no part.
bool BookRowReader::IsInCatalogue(const cBook& book) const {
    const auto [from, to] =
        existing_.equal_range(BookKey(book.AVTOR, book.NAME, book.GOD, book.JANR.ID, book.POLKA.ID));
    for (auto it = from; it != to; ++it) {
        const cBook& other = catalogue_.books[static_cast<std::size_t>(it->second)];
        if (other.AVTOR.view() == book.AVTOR.view() && other.NAME.view() == book.NAME.view() &&
            other.GOD == book.GOD && other.JANR.ID == book.JANR.ID && other.POLKA.ID == book.POLKA.ID) {
            return true;
        }
    }
    return false;
}

// Call it after ReadHeader, as before that no field is known and nothing changes. Only the names
// used in messages change, not which field feeds which column.
void BookRowReader::NameColumns(const std::array<std::string, 5>& captions) {
    constexpr std::array<BookColumn, 5> kNamed = {BookColumn::Author, BookColumn::Title, BookColumn::Year,
                                                  BookColumn::Genre, BookColumn::Shelf};
    for (std::size_t i = 0; i < kNamed.size(); ++i) {
        const int field = fieldOf_[IndexOf(kNamed[i])];
        if (field >= 0) {
            captions_[static_cast<std::size_t>(field)] = MessageField(captions[i]);
        }
    }
}

void BookRowReader::ReadRow(const CsvRecord& record, std::vector<cBook>& books) {
    rowChanges_.clear();
    // A field holding only spaces is not empty, so such a row is checked like any other and ends
    // in faults.
    bool blank = true;
    for (const std::string& field : record.fields) {
        blank = blank && field.empty();
    }
    if (blank) {
        return;
    }
    // Remembers the total to tell later whether this row added a fault. The list's size would not
    // do, since it stops growing at kKeptFaults.
    const std::size_t faultsBefore = tally_.faultCount;
    // Empty extra fields are let through. The first filled one gives the row's single fault of
    // this kind: with six columns, data in the eighth field is reported as "№8".
    for (std::size_t i = headerWidth_; i < record.fields.size(); ++i) {
        if (!record.fields[i].empty()) {
            Count({record.row, FieldPosition(i), MoreFieldsThanColumns(headerWidth_)});
            break;
        }
    }
    // A column without a caption that holds data is unknown, never dropped unseen.
    for (std::size_t i = 0; i < std::min(headerWidth_, record.fields.size()); ++i) {
        if (captionless_[i] != 0 && !IsBlank(record.fields[i])) {
            // Clearing the mark means that only the first row to fill the column brings a fault or
            // warning, however many rows follow.
            captionless_[i] = 0;  // told once
            if (rules_.strict) {
                Count({record.row, FieldPosition(i), CaptionlessColumnFilled(AcceptedColumnNames())});
            } else {
                tally_.warnings.push_back(
                    CaptionlessColumnSkipped(FieldPosition(i), record.row, AcceptedColumnNames()));
            }
        }
    }

    // The results of TextField and Reference are ignored on purpose: every field is checked, so
    // one pass reports all the faults of a row. The comparison of fault counts below then decides
    // whether the book is kept.
    cBook book;
    TextField(record, BookColumn::Author, false, book.AVTOR);
    TextField(record, BookColumn::Title, false, book.NAME);
    const auto yearField = static_cast<std::size_t>(fieldOf_[IndexOf(BookColumn::Year)]);
    if (yearField >= record.fields.size()) {
        Fault(record, BookColumn::Year, kRowLacksField);
    } else if (const std::optional<std::int32_t> year = ParseNumber(record.fields[yearField])) {
        book.GOD = *year;
    } else {
        Fault(record, BookColumn::Year, YearNotNumber(MessageField(record.fields[yearField])));
    }
    Reference(record, BookColumn::Genre, genres_, tally_.newGenres, "bJanr.tmw", book.JANR.ID,
              book.JANR.NAME);
    Reference(record, BookColumn::Shelf, shelves_, tally_.newShelves, "bPolka.tmw", book.POLKA.ID,
              book.POLKA.NAME);
    if (tally_.faultCount != faultsBefore) {
        return;
    }
    // The row is counted as existing even when the rules let it be added again.
    if (IsInCatalogue(book)) {
        ++tally_.existing;
        if (rules_.skipExisting) {
            return;
        }
    }
    // Stays empty without keepIds, without an ID column, in a row too short to reach it, or when
    // the field is no number. None of these is a fault; NumberBooks finds a number instead.
    std::optional<std::int32_t> fileId;
    const int idField = fieldOf_[IndexOf(BookColumn::Id)];
    if (rules_.keepIds && idField >= 0 && static_cast<std::size_t>(idField) < record.fields.size()) {
        fileId = ParseNumber(record.fields[static_cast<std::size_t>(idField)]);
    }
    // Grows in step with `books`: entry i belongs to the i-th book appended. Nothing else may
    // append to or remove from the list between the first row and NumberBooks.
    fileIds_.push_back(fileId);
    books.push_back(std::move(book));
    // Placed after the early returns, so changes in a faulty or skipped row are not listed.
    if (!rowChanges_.empty()) {
        ++tally_.transliteratedCount;
        if (tally_.transliterated.size() < kKeptFaults) {
            tally_.transliterated.push_back(RowChanges(record.row, rowChanges_));
        }
    }
}

// `first` must be the size of `books` before the first row was read. Slots count from 1, so with
// ten books in the catalogue it is 11, and the new books get 11, 12 and so on.
void BookRowReader::NumberBooks(std::vector<cBook>& books, std::size_t first) {
    if (!rules_.keepIds) {
        for (std::size_t i = 0; i < fileIds_.size(); ++i) {
            // As the window's Add numbers a book: the count of books with it.
            books[first + i].ID = static_cast<std::int32_t>(first + i);
        }
        return;
    }
    // Every number the file gives is kept as it is, 0, negative and
    // repeated ones too, as the book file allows them. A row without one
    // gets the program's number when no book has it, otherwise the next
    // number above every number taken (or, at the top of the range, the
    // smallest free one), so that the import never makes a duplicate.
    std::unordered_set<std::int32_t> taken;
    std::int32_t highest = 0;
    const auto take = [&taken, &highest](std::int32_t id) {
        taken.insert(id);
        highest = std::max(highest, id);
    };
    // bookCount must still be the old count here; if raised earlier, it would take in the new
    // books, whose IDs are not set yet.
    for (std::int32_t slot = 1; slot <= catalogue_.bookCount; ++slot) {
        take(catalogue_.books[static_cast<std::size_t>(slot)].ID);
    }
    // The file's numbers are all taken before any is given out. With `first` 11 and two rows, one
    // without a number and one with 11, the first row gets 12 and the second keeps 11.
    for (const std::optional<std::int32_t>& fileId : fileIds_) {
        if (fileId) {
            take(*fileId);
        }
    }
    // Never has to go back, because numbers are only added to `taken`; the search thus passes over
    // each value once for all books.
    std::int32_t lowestFree = 1;
    for (std::size_t i = 0; i < fileIds_.size(); ++i) {
        cBook& book = books[first + i];
        if (fileIds_[i]) {
            book.ID = *fileIds_[i];
            ++tally_.keptIds;
            continue;
        }
        auto id = static_cast<std::int32_t>(first + i);
        if (taken.contains(id)) {
            // Guards highest + 1 against signed overflow. Once the largest 32-bit value is taken,
            // numbers come from the gaps, starting at 1.
            if (highest < std::numeric_limits<std::int32_t>::max()) {
                id = highest + 1;
            } else {
                while (taken.contains(lowestFree)) {
                    ++lowestFree;
                }
                id = lowestFree;
            }
        }
        book.ID = id;
        // Records the number at once, so that the next book without one cannot get it too.
        take(id);
    }
}

}  // namespace tomewise
