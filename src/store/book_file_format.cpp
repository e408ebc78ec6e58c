// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book file's bytes: the count, then one CR LF line a book.
#include "store/book_file_format.h"

#include <algorithm>
#include <cstring>

#include "store/book_line.h"
#include "store/book_walk.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

// The last book slot a save writes: never past the array, whatever
// bookCount says.
std::int32_t LastSavedSlot(const Catalogue& catalogue) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(catalogue.bookCount, 0)),
                              catalogue.books.empty() ? 0 : catalogue.books.size() - 1));
}

}  // namespace

// Each piece is made in one buffer that the next piece reuses.
bool PutBookFile(const Catalogue& catalogue, const std::function<bool(std::string_view)>& put) {
    constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    const std::int32_t last = LastSavedSlot(catalogue);
    std::string piece(kPieceSize, '\0');
    const DecimalDigits count(last);
    std::size_t used = count.size() + 2;
    std::memcpy(piece.data(), count.view().data(), count.size());
    std::memcpy(piece.data() + count.size(), "\r\n", 2);
    const bool whole = WalkBooksFetchingAhead(catalogue, last, [&](std::int32_t, const cBook& book) {
        const std::size_t room = BookLineBound(book);
        if (used + room > piece.size()) {
            if (!put(std::string_view(piece.data(), used))) {
                return false;
            }
            used = 0;
            if (room > piece.size()) {
                piece.resize(room);
            }
        }
        used = static_cast<std::size_t>(PutBookLine(piece.data() + used, book) - piece.data());
        return true;
    });
    if (!whole) {
        return false;
    }
    return put(std::string_view(piece.data(), used));
}

std::string FormatBookFile(const Catalogue& catalogue) {
    const std::int32_t last = LastSavedSlot(catalogue);
    // The whole file in one block of its exact size.
    std::size_t size = DecimalDigits(last).size() + 2;
    for (std::int32_t i = 1; i <= last; ++i) {
        size += BookLineSize(catalogue.books[static_cast<std::size_t>(i)]);
    }
    std::string out;
    out.reserve(size);
    PutBookFile(catalogue, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

}  // namespace tomewise
