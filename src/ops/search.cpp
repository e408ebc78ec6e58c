// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The search: each book's line upper-cased as Windows-1251 and looked through for the query.
#include "ops/search.h"

#include <algorithm>
#include <string>
#include <utility>

#include "store/book_walk.h"
#include "store/cp1251.h"
#include "store/line_writer.h"

namespace tomewise {

namespace {

// The upper-case forms of a table's names, made once for a search. A book's
// genre or shelf name is most often its table entry's very bytes, and then
// takes the form made here.
class FoldedNames {
  public:
    template <typename Entry>
    explicit FoldedNames(const std::vector<Entry>& table) {
        for (const Entry& entry : table) {
            bytes_.push_back(entry.NAME.data());
            std::string folded(entry.NAME.size(), '\0');
            PutUpperCp1251(folded.data(), entry.NAME);
            folded_.push_back(std::move(folded));
        }
    }

    // Hands `line` the upper-case form of `name`, the name of a book's
    // entry `id`.
    template <typename Line>
    void Describe(Line& line, std::int32_t id, const Text& name) const {
        if (id >= 0 && static_cast<std::size_t>(id) < bytes_.size() &&
            bytes_[static_cast<std::size_t>(id)] == name.data() &&
            folded_[static_cast<std::size_t>(id)].size() == name.size()) {
            line.Bytes(folded_[static_cast<std::size_t>(id)]);
        } else {
            line.Folded(name);
        }
    }

  private:
    std::vector<const char*> bytes_;
    std::vector<std::string> folded_;
};

// The line a search looks in: ID " " AVTOR " " NAME " " GOD " " JANR.NAME
// " " POLKA.NAME, upper-cased.
template <typename Line>
void DescribeSearchLine(Line& line, const cBook& book, const FoldedNames& genres,
                        const FoldedNames& shelves) {
    line.Number(book.ID);
    line.Byte(' ');
    line.Folded(book.AVTOR);
    line.Byte(' ');
    line.Folded(book.NAME);
    line.Byte(' ');
    line.Number(book.GOD);
    line.Byte(' ');
    genres.Describe(line, book.JANR.ID, book.JANR.NAME);
    line.Byte(' ');
    shelves.Describe(line, book.POLKA.ID, book.POLKA.NAME);
}

}  // namespace

std::vector<std::int32_t> FindMatches(const Catalogue& catalogue, std::string_view query) {
    std::vector<std::int32_t> rows;
    if (query.empty()) {
        return rows;
    }
    std::string needle(query);
    UpperCp1251InPlace(needle);
    const FoldedNames genres(catalogue.janrs);
    const FoldedNames shelves(catalogue.polkas);

    const std::int32_t last =
        std::min<std::int32_t>(catalogue.bookCount, static_cast<std::int32_t>(catalogue.books.size()) - 1);
    // One buffer for every line: it grows to the longest line and is reused.
    std::string line(256, '\0');
    WalkBooksFetchingAhead(catalogue, last, [&](std::int32_t i, const cBook& book) {
        LineBound bound;
        DescribeSearchLine(bound, book, genres, shelves);
        if (bound.size > line.size()) {
            line.resize(bound.size);
        }
        LineWriter writer{line.data()};
        DescribeSearchLine(writer, book, genres, shelves);
        const std::string_view searched(line.data(), static_cast<std::size_t>(writer.at - line.data()));
        if (searched.find(needle) != std::string_view::npos) {
            rows.push_back(i - 1);
        }
        return true;
    });
    return rows;
}

}  // namespace tomewise
