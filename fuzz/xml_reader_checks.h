// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What any reading of a Tellico or GCstar file must give, for the readers' two fuzzers: either a
// refusal, fit to print, or books whose every field is bounded by the input and whose year is a
// number, with no more books left behind of each kind than were read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "import/xml_books.h"
#include "store/utf8_validator.h"

namespace tomewise::fuzz {

// Reads `data` as `source` forces, as tomewise-import does, and checks it.
inline int CheckXmlReading(const std::uint8_t* data, std::size_t size, BookSource source) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    XmlBooks found;
    LeftBehindTally left;
    std::size_t books = 0;
    const std::optional<std::string> refused =
        ReadXmlBooks(input, source, found, left, [&](SourceBook& book) {
            ++books;
            Check(book.row > 0, "a book without its line");
            const std::string_view digits =
                std::string_view(book.year).substr(book.year.starts_with('-') ? 1 : 0);
            Check(!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos,
                  "a year that is not a number");
            for (const std::string* text : {&book.author, &book.title, &book.genre, &book.shelf}) {
                Check(IsValidUtf8(*text), "a text that is not UTF-8");
            }
            Check(book.title.size() <= 4096 && book.genre.size() <= 4096 && book.shelf.size() <= 4096,
                  "a field longer than the reader keeps");
        });
    if (refused) {
        Check(!refused->empty() && IsValidUtf8(*refused), "a refusal unfit to print");
        return 0;
    }
    Check(found.source == source, "another source than the one forced");
    for (const std::size_t count : left.books) {
        Check(count <= books, "more books left behind than read");
    }
    return 0;
}

}  // namespace tomewise::fuzz
