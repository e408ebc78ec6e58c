// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The books as CSV records after the list's captions, whole or in pieces of about a megabyte.
#include "export/catalogue_csv.h"

#include <functional>
#include <string_view>

#include "store/book_columns.h"
#include "store/numbers.h"
#include "texts/book_column_caption.h"

namespace tomewise {

namespace {

// A number never needs quotes.
void AppendNumberField(std::string& out, std::int32_t value) { out += DecimalDigits(value).view(); }

// Writes the bare cell only; the caller puts the separators between cells. Numbers skip the style
// altogether, while the four texts go through the Windows-1251 writer, which quotes, converts and,
// if the style asks, guards them.
void AppendBookField(std::string& out, const cBook& book, BookColumn column, const CsvStyle& style) {
    switch (column) {
        case BookColumn::Id:
            AppendNumberField(out, book.ID);
            return;
        case BookColumn::Author:
            AppendCp1251CsvField(out, book.AVTOR, style);
            return;
        case BookColumn::Title:
            AppendCp1251CsvField(out, book.NAME, style);
            return;
        case BookColumn::Year:
            AppendNumberField(out, book.GOD);
            return;
        case BookColumn::Genre:
            AppendCp1251CsvField(out, book.JANR.NAME, style);
            return;
        case BookColumn::Shelf:
            AppendCp1251CsvField(out, book.POLKA.NAME, style);
            return;
        case BookColumn::Count:
            break;
    }
}

}  // namespace

// The two options act independently: the flavour picks only the separator and `raw` only the
// guard, so Excel with `raw` gives ";" and unguarded texts.
CsvStyle StyleOf(const CatalogueCsvOptions& options) {
    CsvStyle style;
    style.separator = options.flavour == CsvFlavour::Excel ? ';' : ',';
    style.guardFormulas = !options.raw;
    return style;
}

bool PutCatalogueCsv(const Catalogue& catalogue, const CatalogueCsvOptions& options,
                     const std::function<bool(std::string_view)>& put) {
    const CsvStyle style = StyleOf(options);
    // Pieces of about a megabyte, each ending with a whole record, so that
    // no piece ends inside a UTF-8 sequence; the buffer is reused.
    constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    std::string out;
    // The size is checked only after a whole record, so a piece runs past 1 MiB by up to one
    // record; the spare 4096 bytes usually absorb that without a reallocation.
    out.reserve(kPieceSize + 4096);
    if (options.flavour == CsvFlavour::Excel) {
        out += "\xEF\xBB\xBF";
    }
    for (BookColumn column : kBookColumns) {
        if (column != kBookColumns.front()) AppendCsvSeparator(out, style);
        // Captions are UTF-8 already, unlike the book texts, so they take the writer that does not
        // convert.
        AppendCsvField(out, BookColumnCaption(column), style);
    }
    EndCsvRecord(out);
    // Slots count from 1, and an empty catalogue yields just the header row.
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        for (BookColumn column : kBookColumns) {
            if (column != kBookColumns.front()) AppendCsvSeparator(out, style);
            AppendBookField(out, book, column, style);
        }
        EndCsvRecord(out);
        if (out.size() >= kPieceSize) {
            if (!put(out)) {
                return false;
            }
            // The view given to `put` points into this buffer, so the receiver must copy or write
            // the bytes before it returns.
            out.clear();
        }
    }
    // Sends what is left below the threshold. If the last record has just completed a piece, `put`
    // gets an empty view here.
    return put(out);
}

std::string FormatCatalogueCsv(const Catalogue& catalogue, const CatalogueCsvOptions& options) {
    std::string whole;
    // The result can be ignored because this receiver never refuses a piece.
    PutCatalogueCsv(catalogue, options, [&whole](std::string_view piece) {
        whole.append(piece);
        return true;
    });
    return whole;
}

}  // namespace tomewise
