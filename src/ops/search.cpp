// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ops/search.h"

#include <algorithm>
#include <string>

#include "store/cp1251.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

void AppendNumber(std::string& line, std::int32_t value) { line += DecimalDigits(value).view(); }

// The upper-case form of the line a book is searched in: its six shown
// values joined by one space. Digits and spaces have no case.
void BuildUpperSearchLine(const cBook& book, std::string& line) {
    line.clear();
    AppendNumber(line, book.ID);
    line += ' ';
    AppendUpperCp1251(line, book.AVTOR);
    line += ' ';
    AppendUpperCp1251(line, book.NAME);
    line += ' ';
    AppendNumber(line, book.GOD);
    line += ' ';
    AppendUpperCp1251(line, book.JANR.NAME);
    line += ' ';
    AppendUpperCp1251(line, book.POLKA.NAME);
}

}  // namespace

std::vector<std::int32_t> FindMatches(const Catalogue& catalogue, std::string_view query) {
    std::vector<std::int32_t> rows;
    if (query.empty()) {
        return rows;
    }
    std::string needle(query);
    UpperCp1251InPlace(needle);

    const std::int32_t last =
        std::min<std::int32_t>(catalogue.bookCount, static_cast<std::int32_t>(catalogue.books.size()) - 1);
    // One buffer for every line: it grows to the longest line and is reused.
    std::string line;
    for (std::int32_t i = 1; i <= last; ++i) {
        BuildUpperSearchLine(catalogue.books[static_cast<std::size_t>(i)], line);
        if (std::string_view(line).find(needle) != std::string_view::npos) {
            rows.push_back(i - 1);
        }
    }
    return rows;
}

}  // namespace tomewise
