// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The programs whose files the import reads, their names for --from, and their years.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "import/csv_reader.h"

namespace tomewise {

// The programs whose files the import reads.
enum class BookSource { Tomewise, Goodreads, LibraryThing, Calibre, Tellico, Gcstar };

// The name `--from` takes ("tomewise", "goodreads", ...) and the program's
// own ("Goodreads", "LibraryThing", "calibre", "Tellico", "GCstar").
std::string_view SourceOptionName(BookSource source);
std::string_view SourceTitle(BookSource source);
std::optional<BookSource> SourceFromName(std::string_view name);
// The names `--from` takes, for a message ("tomewise, goodreads, ...").
std::string SourceOptionNames();

// The first run of digits of a date or a year that has four of them
// ("2007", "2008-09-12T20:53", "15/03/1990", "c. 1850"), else the first run
// at all, with its minus when the text starts with one ("-500"); "0" when
// there is none or it is too long to be a year.
std::string YearOf(std::string_view date);

// What a source keeps of a book that the catalogue has no place for.
enum class LeftBehind { Isbn, Rating, ReadingDates, Reviews, Series, Publisher, Covers, Loans, Lists, Count };
inline constexpr std::size_t kLeftBehindCount = static_cast<std::size_t>(LeftBehind::Count);

// For each kind, the books that had it.
struct LeftBehindTally {
    std::array<std::size_t, kLeftBehindCount> books{};
};

// "не перенесено: ISBN у 312 книг, оценки у 298, …", or empty when nothing
// was left behind.
std::string DescribeLeftBehind(const LeftBehindTally& tally);

// One book as a source gives it, in the catalogue's terms (UTF-8): several
// authors joined "А, Б", the year as digits ("0" when the source has none),
// the genre and shelf empty when the source has none for it.
struct SourceBook {
    int row = 0;
    // The book's number in the catalogue the file was exported from, where
    // the file keeps one (a Tellico file Tomewise wrote); kept with
    // --keep-ids.
    std::string id;
    std::string author;
    std::string title;
    std::string year;
    std::string genre;
    std::string shelf;
};

// The foreign source whose columns a CSV header holds (Goodreads' export,
// LibraryThing's tab-separated export, calibre's catalogue), none for any
// other header, which is then read as this program's own.
std::optional<BookSource> CsvSourceOfHeader(const CsvRecord& header);

// Reads the records of a foreign CSV source as books:
//  - Goodreads: Title; Author and Additional Authors; Year Published, or
//    Original Publication Year where it is empty; no genre and no shelf
//    (its Bookshelves are reading lists, left behind with ISBN, ISBN13,
//    My Rating, Date Read, My Review, Private Notes and Publisher);
//  - LibraryThing: Title; Primary Author and Secondary Author (several,
//    split at "|"); the year of Date; the first of Tags as the genre; no
//    shelf (ISBN, Rating, Date Started and Date Read, Review and the
//    comments, Publication, Lending, the other tags and the collections
//    other than "Your library" left);
//  - calibre: title; authors (split at " & "); the year of pubdate (none
//    for calibre's unknown date, year 101); the first of tags as the genre;
//    no shelf (isbn, rating, comments, series, publisher, cover and the
//    other tags left).
class CsvSourceRows {
  public:
    // Finds the columns; the reason the header does not serve when it does
    // not (Russian, UTF-8).
    std::optional<std::string> ReadHeader(BookSource source, const CsvRecord& header);

    // The book of one record, counting in `left` what it leaves behind;
    // false for a record whose every field is empty.
    bool Read(const CsvRecord& record, SourceBook& book, LeftBehindTally& left) const;

    // The source's captions of the author, title, year, genre and shelf
    // columns, for messages (the names the user sees in the file).
    [[nodiscard]] const std::array<std::string, 5>& Captions() const { return captions_; }

  private:
    // The field of `record` under the caption `name`; empty when the header
    // or the record has none.
    [[nodiscard]] std::string_view Field(const CsvRecord& record, std::string_view name) const;

    BookSource source_ = BookSource::Goodreads;
    std::unordered_map<std::string, std::size_t> columns_;  // caption (trimmed) -> field
    std::array<std::string, 5> captions_;
};

}  // namespace tomewise
