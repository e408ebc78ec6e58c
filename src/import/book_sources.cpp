// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The other programs' CSV exports told by their columns, and their fields taken into books.
#include "import/book_sources.h"

#include <algorithm>

#include "texts/import_text.h"

namespace tomewise {

namespace {

// Tells a CSV export by the columns in its header and turns its records into SourceBooks, tallying
// the data that is not carried over. Sources() is the table both steps share: CsvSourceOfHeader
// matches a header against it, and CsvSourceRows::ReadHeader takes from it the required columns
// and the captions. ReadHeader has to run before Read, since it sets the source and the
// caption-to-index map that Field looks in. Read then picks its columns by source, cleans the
// values with Trim, Split and YearOf, and adds to the caller's tally, which DescribeLeftBehind
// puts into words. The remaining functions turn a source into its names and back.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The pieces of `text` between `separator`s, trimmed, empty ones left out.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    // The pieces are views into `text`, so they last only as long as the string behind it. "sf, ,
    // classic" split at "," gives "sf" and "classic"; a blank text gives an empty list, which
    // callers test before taking front().
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        // With no separator left `at` is npos, and substr(0, npos) takes the whole rest, so the
        // last piece goes through the same path before the return below.
        const std::string_view piece = Trim(text.substr(0, at));
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (at == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(at + separator.size());
    }
}

// Appends to what `out` already holds, so a second call carries on the same list: "A" in `out` and
// "B|C" split at "|" give "A, B, C". Blank pieces are dropped by Split and leave no stray comma.
void JoinAuthors(std::string& out, std::string_view authors, std::string_view separator) {
    for (const std::string_view author : Split(authors, separator)) {
        if (!out.empty()) {
            out += ", ";
        }
        out += author;
    }
}

// A value that says something: not empty, not Goodreads' ="" or 0, not
// LibraryThing's [].
bool Filled(std::string_view value) {
    value = Trim(value);
    if (value.starts_with("=\"") && value.ends_with('"')) {
        // Drops the two characters in front and the one behind: ="12345" has 8 characters and
        // leaves the 5 digits, while ="" has 3 and leaves nothing.
        value = value.substr(2, value.size() - 3);
    }
    if (value.starts_with('[') && value.ends_with(']')) {
        value = value.substr(1, value.size() - 2);
    }
    return !value.empty() && value != "0" && value != "0.0";
}

// SourceFromName searches this list and SourceOptionNames prints it in this order, so a source
// left out here can be neither named nor listed.
constexpr std::array kAllSources = {BookSource::Tomewise, BookSource::Goodreads, BookSource::LibraryThing,
                                    BookSource::Calibre,  BookSource::Tellico,   BookSource::Gcstar};

// One foreign CSV source: the captions its header is recognised by and the ones messages quote.
// Title, author and all of `telling` must be present for recognition; year and genre need not be.
struct SourceColumns {
    BookSource source;
    std::string_view title;
    std::string_view author;
    std::string_view year;
    std::string_view genre;                 // empty when the source has none
    std::vector<std::string_view> telling;  // the columns only this source's header has
};

const std::vector<SourceColumns>& Sources() {
    static const std::vector<SourceColumns> kSources = {
        {BookSource::Goodreads, "Title", "Author", "Year Published", "", {"Author l-f", "Exclusive Shelf"}},
        {BookSource::LibraryThing,
         "Title",
         "Primary Author",
         "Date",
         "Tags",
         {"Book Id", "Primary Author Role"}},
        {BookSource::Calibre, "title", "authors", "pubdate", "tags", {"author_sort", "title_sort"}},
    };
    return kSources;
}

// Only for a source that has a row in Sources(), that is Goodreads, LibraryThing or Calibre: the
// search result is dereferenced without a test for end().
const SourceColumns& ColumnsOf(BookSource source) {
    return *std::find_if(Sources().begin(), Sources().end(),
                         [source](const SourceColumns& columns) { return columns.source == source; });
}

}  // namespace

std::string YearOf(std::string_view date) {
    // Stays a view into `date` throughout, because the sign check further down works out its
    // offset from the two data pointers.
    std::string_view chosen;
    for (std::size_t at = date.find_first_of("0123456789"); at != std::string_view::npos;
         at = date.find_first_of("0123456789", at)) {
        const std::size_t end = std::min(date.find_first_not_of("0123456789", at), date.size());
        const std::string_view digits = date.substr(at, end - at);
        // The first run is taken whatever its length, and a later one replaces it only by having
        // four digits. In "15/03/1990" the choice goes from "15" past "03" to "1990", where the
        // loop stops.
        if (chosen.empty() || (digits.size() == 4 && chosen.size() != 4)) {
            chosen = digits;
        }
        if (chosen.size() == 4) {
            break;
        }
        at = end;
    }
    // A year before the era, as the catalogue and Tellico write it: "-500".
    const std::size_t sign = chosen.empty() ? 0 : static_cast<std::size_t>(chosen.data() - date.data());
    // The minus counts only with nothing but blanks before it, so " -500" is negative while the
    // dash in "12-1990" is a separator. This has to come before the zeros are stripped, which
    // moves the start of `chosen` away from the sign.
    const bool negative = sign > 0 && date[sign - 1] == '-' && Trim(date.substr(0, sign - 1)).empty();
    // Keeps the last digit, so "0000" becomes "0" and not an empty text; "0101" becomes "101", the
    // form the calibre branch of Read compares with.
    while (chosen.size() > 1 && chosen.front() == '0') {
        chosen.remove_prefix(1);
    }
    // Seven digits or more are no year: a 13-digit number gives "0".
    if (chosen.empty() || chosen.size() > 6) {
        return "0";
    }
    // A zero never gets a minus, so "-0" comes out as the same "0" that stands for no year.
    std::string year = negative && chosen != "0" ? "-" : "";
    year += chosen;
    return year;
}

std::string_view SourceOptionName(BookSource source) {
    // There is no default case; the empty result after the switch is reached only by a value
    // outside the enumerators. SourceFromName compares with these names after folding its input,
    // so they must stay in lower case.
    switch (source) {
        case BookSource::Tomewise:
            return "tomewise";
        case BookSource::Goodreads:
            return "goodreads";
        case BookSource::LibraryThing:
            return "librarything";
        case BookSource::Calibre:
            return "calibre";
        case BookSource::Tellico:
            return "tellico";
        case BookSource::Gcstar:
            return "gcstar";
    }
    return {};
}

std::string_view SourceTitle(BookSource source) {
    switch (source) {
        case BookSource::Tomewise:
            return "Tomewise";
        case BookSource::Goodreads:
            return "Goodreads";
        case BookSource::LibraryThing:
            return "LibraryThing";
        case BookSource::Calibre:
            return "calibre";
        case BookSource::Tellico:
            return "Tellico";
        case BookSource::Gcstar:
            return "GCstar";
    }
    return {};
}

std::optional<BookSource> SourceFromName(std::string_view name) {
    std::string folded;
    // Folds only the ASCII letters, independent of the locale, so "LibraryThing" finds
    // "librarything". Blanks are not trimmed, and a name with one matches nothing.
    for (const char c : name) {
        folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const BookSource source : kAllSources) {
        if (folded == SourceOptionName(source)) {
            return source;
        }
    }
    return std::nullopt;
}

std::string SourceOptionNames() {
    std::string names;
    for (const BookSource source : kAllSources) {
        names += (names.empty() ? "" : ", ") + std::string(SourceOptionName(source));
    }
    return names;
}

std::string DescribeLeftBehind(const LeftBehindTally& tally) {
    // Indexed by the numeric value of LeftBehind, so the order here must follow the enumerators
    // exactly; a kind added or moved there has to be added or moved here too.
    constexpr std::array<std::string_view, kLeftBehindCount> kWhat = {
        kLeftBehindIsbn,      kLeftBehindRatings, kLeftBehindReadDates, kLeftBehindReviews, kLeftBehindSeries,
        kLeftBehindPublisher, kLeftBehindCovers,  kLeftBehindLoans,     kLeftBehindLists};
    std::string said;
    for (std::size_t kind = 0; kind < kLeftBehindCount; ++kind) {
        const std::size_t count = tally.books[kind];
        if (count > 0) {
            // An empty `said` marks the first item for LeftBehindItem. Kinds with a zero count are
            // skipped, so an empty tally gives an empty text.
            said += LeftBehindItem(said.empty(), kWhat[kind], count);
        }
    }
    return said;
}

std::optional<BookSource> CsvSourceOfHeader(const CsvRecord& header) {
    // The first source that fits wins. Captions are compared trimmed but with their case, which
    // keeps calibre's "title" apart from the "Title" of the other two; columns beyond the required
    // ones do no harm.
    for (const SourceColumns& columns : Sources()) {
        const auto has = [&header](std::string_view name) {
            return std::any_of(header.fields.begin(), header.fields.end(),
                               [name](const std::string& field) { return Trim(field) == name; });
        };
        if (has(columns.title) && has(columns.author) &&
            std::all_of(columns.telling.begin(), columns.telling.end(), has)) {
            return columns.source;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CsvSourceRows::ReadHeader(BookSource source, const CsvRecord& header) {
    source_ = source;
    // Cleared so that the object can take another header without keeping the old positions.
    columns_.clear();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        // emplace leaves an existing key alone, so of two columns with the same caption the first
        // is the one read.
        columns_.emplace(std::string(Trim(header.fields[i])), i);
    }
    const SourceColumns& columns = ColumnsOf(source);
    std::string missing;
    // Only title and author are demanded. Any other absent column reads as empty through Field,
    // which makes a missing year "0" and a missing genre blank.
    for (const std::string_view name : {columns.title, columns.author}) {
        if (!columns_.contains(std::string(name))) {
            missing += (missing.empty() ? "«" : ", «") + std::string(name) + "»";
        }
    }
    if (!missing.empty()) {
        return SourceHeaderLacksColumns(SourceTitle(source), missing);
    }
    // The order is author, title, year, genre, shelf, as Captions() promises. A source without a
    // genre column gets the general caption, so that a message about the genre still has a name to
    // show.
    captions_ = {std::string(columns.author), std::string(columns.title), std::string(columns.year),
                 columns.genre.empty() ? std::string(kGenreCaption) : std::string(columns.genre),
                 kShelfCaption};
    return std::nullopt;
}

std::string_view CsvSourceRows::Field(const CsvRecord& record, std::string_view name) const {
    const auto found = columns_.find(std::string(name));
    // The second test covers a record shorter than the header. The view returned points into
    // `record` and ends with the next change to it.
    if (found == columns_.end() || found->second >= record.fields.size()) {
        return {};
    }
    return record.fields[found->second];
}

bool CsvSourceRows::Read(const CsvRecord& record, SourceBook& book, LeftBehindTally& left) const {
    // A blank record is turned away before `book` or `left` is touched, so it adds nothing to the
    // tally.
    if (std::all_of(record.fields.begin(), record.fields.end(),
                    [](const std::string& field) { return Trim(field).empty(); })) {
        return false;
    }
    // The caller passes the same object for each record, so it is reset first; otherwise a field
    // this source does not set could keep the previous book's value.
    book = SourceBook();
    book.row = record.row;
    // Adds at most one per call, and each kind is called once per book, so a book with both ISBN
    // and ISBN13 counts once: the tally is of books, not of fields.
    const auto leave = [&left](LeftBehind kind, bool had) {
        left.books[static_cast<std::size_t>(kind)] += had ? 1 : 0;
    };
    const auto filled = [this, &record](std::initializer_list<std::string_view> names) {
        return std::any_of(names.begin(), names.end(),
                           [this, &record](std::string_view name) { return Filled(Field(record, name)); });
    };
    switch (source_) {
        case BookSource::Goodreads: {
            book.title = Trim(Field(record, "Title"));
            JoinAuthors(book.author, Field(record, "Author"), ",");
            // Joined after the main author, which therefore stays first in the list.
            JoinAuthors(book.author, Field(record, "Additional Authors"), ",");
            const std::string_view year = Trim(Field(record, "Year Published"));
            // The original year steps in only when "Year Published" is blank, not when it holds a
            // text without a usable year.
            book.year = YearOf(year.empty() ? Field(record, "Original Publication Year") : year);
            leave(LeftBehind::Isbn, filled({"ISBN", "ISBN13"}));
            leave(LeftBehind::Rating, filled({"My Rating"}));
            leave(LeftBehind::ReadingDates, filled({"Date Read"}));
            leave(LeftBehind::Reviews, filled({"My Review", "Private Notes"}));
            leave(LeftBehind::Publisher, filled({"Publisher"}));
            leave(LeftBehind::Lists, filled({"Bookshelves"}));
            break;
        }
        case BookSource::LibraryThing: {
            book.title = Trim(Field(record, "Title"));
            // Taken whole, not split, so a comma inside the primary author's name stays as it is;
            // only the secondary authors are separated, at "|".
            book.author = Trim(Field(record, "Primary Author"));
            JoinAuthors(book.author, Field(record, "Secondary Author"), "|");
            book.year = YearOf(Field(record, "Date"));
            const std::vector<std::string_view> tags = Split(Field(record, "Tags"), ",");
            // Only the first tag fits the one genre field. Of "sf, classic" the genre is "sf", and
            // the second tag makes the book count under Lists below.
            book.genre = tags.empty() ? std::string() : std::string(tags.front());
            leave(LeftBehind::Isbn, filled({"ISBN", "ISBNs"}));
            leave(LeftBehind::Rating, filled({"Rating"}));
            leave(LeftBehind::ReadingDates, filled({"Date Started", "Date Read"}));
            leave(LeftBehind::Reviews, filled({"Review", "Comment", "Private Comment"}));
            leave(LeftBehind::Publisher, filled({"Publication"}));
            leave(LeftBehind::Loans, filled({"Lending Patron", "Lending Status"}));
            // Every book is in the collection "Your library"; only the others are lists.
            const std::vector<std::string_view> collections = Split(Field(record, "Collections"), ",");
            leave(LeftBehind::Lists, tags.size() > 1 || std::any_of(collections.begin(), collections.end(),
                                                                    [](std::string_view collection) {
                                                                        return collection != "Your library";
                                                                    }));
            break;
        }
        case BookSource::Calibre: {
            book.title = Trim(Field(record, "title"));
            // The blanks belong to the separator, so an "&" without them stays inside one name.
            JoinAuthors(book.author, Field(record, "authors"), " & ");
            book.year = YearOf(Field(record, "pubdate"));
            // Works on the result of YearOf, which has already dropped leading zeros, so a date
            // beginning "0101-" is caught too.
            if (book.year == "101") {
                book.year = "0";  // calibre's date for none
            }
            const std::vector<std::string_view> tags = Split(Field(record, "tags"), ",");
            book.genre = tags.empty() ? std::string() : std::string(tags.front());
            leave(LeftBehind::Isbn, filled({"isbn"}));
            leave(LeftBehind::Rating, filled({"rating"}));
            leave(LeftBehind::Reviews, filled({"comments"}));
            leave(LeftBehind::Series, filled({"series"}));
            leave(LeftBehind::Publisher, filled({"publisher"}));
            leave(LeftBehind::Covers, filled({"cover"}));
            leave(LeftBehind::Lists, tags.size() > 1);
            break;
        }
        // None of these comes through here in an import: ReadCsvFile gives Tomewise records
        // straight to the row reader, and ImportCsv sends Tellico and GCstar files to ReadXmlFile.
        case BookSource::Tomewise:
        case BookSource::Tellico:
        case BookSource::Gcstar:
            break;
    }
    return true;
}

}  // namespace tomewise
