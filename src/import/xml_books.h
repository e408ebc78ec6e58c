// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The books of a Tellico or GCstar file, read through the safe XML reader.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/book_sources.h"

namespace tomewise {

// A file that is a zip archive or starts (after a byte-order mark and
// spaces) with "<": a Tellico or GCstar catalogue, never CSV.
bool LooksLikeXmlCatalogue(std::string_view bytes);

// What an XML catalogue came to.
struct XmlBooks {
    BookSource source = BookSource::Tellico;
    // The file's names of the author, title, year, genre and shelf fields,
    // for messages.
    std::array<std::string, 5> captions;
};

// Reads the books of a Tellico file (the .tc zip archive, of which only
// its tellico.xml is unpacked, or that XML alone; syntax versions 11 and
// 12, a collection of books) or a GCstar file (<collection
// type="GCbooks">), told by the root element unless `forced` names one,
// through SafeXmlParser. Each book goes to `take` as the file has it:
//  - Tellico: title, every author, the year of pub_year, the first genre,
//    and the shelf from a field titled «Полка», "Location" or "Shelf" (or
//    named so) when the collection has one; ISBN, rating, comments, series,
//    publisher, cover, loans and keywords are counted in `left`;
//  - GCstar: title, every author of the authors list, the year of
//    publication, the first genre of the genre list, location as the
//    shelf; isbn, rating, comments, serie, publisher, cover, the borrower
//    and tags are counted in `left`.
// Refused (Russian, naming the line or element): a malformed or hostile
// document, another kind of collection, another syntax version.
std::optional<std::string> ReadXmlBooks(std::string_view bytes, std::optional<BookSource> forced,
                                        XmlBooks& found, LeftBehindTally& left,
                                        const std::function<void(SourceBook&)>& take);

}  // namespace tomewise
