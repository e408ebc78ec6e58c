// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "export/catalogue_csv.h"

#include <string_view>

#include "store/book_columns.h"
#include "store/numbers.h"
#include "texts/book_column_caption.h"

namespace tomewise {

namespace {

// A number never needs quotes.
void AppendNumberField(std::string& out, std::int32_t value) { out += DecimalDigits(value).view(); }

// Genre and shelf come from the names held in the book itself, so no table is searched by ID here.
// The four texts are Windows-1251 and go through the converting writer.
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
    }
}

}  // namespace

CsvStyle StyleOf(const CatalogueCsvOptions& options) {
    CsvStyle style;
    style.separator = options.flavour == CsvFlavour::Excel ? ';' : ',';
    // The option and the style have opposite senses: raw set means the guard is off.
    style.guardFormulas = !options.raw;
    return style;
}

std::string FormatCatalogueCsv(const Catalogue& catalogue, const CatalogueCsvOptions& options) {
    const CsvStyle style = StyleOf(options);
    std::string out;
    // Most of the text is Cyrillic, two bytes in UTF-8 for one in the file.
    std::size_t estimate = 64;
    // Books begin at slot 1, so entry 0 of `books` is not visited. The loop that writes the
    // records below walks the same slots.
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        // The 40 covers what surrounds the texts of one record: 8 quotes, 5 separators, CR LF and
        // two numbers of up to 11 characters make 37. Texts of 10, 20, 5 and 5 bytes give 40 + 2 *
        // 40 = 120. A low estimate does no harm, because the string still grows when needed.
        estimate +=
            40 + 2 * (book.AVTOR.size() + book.NAME.size() + book.JANR.NAME.size() + book.POLKA.NAME.size());
    }
    out.reserve(estimate);

    if (options.flavour == CsvFlavour::Excel) {
        out += "\xEF\xBB\xBF";
    }
    for (BookColumn column : kBookColumns) {
        // The separator goes before every column but the first, so no record ends with one.
        if (column != kBookColumns.front()) AppendCsvSeparator(out, style);
        // Captions take the UTF-8 writer, unlike the texts of the books; sending them through the
        // Windows-1251 one would encode them twice.
        AppendCsvField(out, BookColumnCaption(column), style);
    }
    EndCsvRecord(out);
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        for (BookColumn column : kBookColumns) {
            if (column != kBookColumns.front()) AppendCsvSeparator(out, style);
            AppendBookField(out, book, column, style);
        }
        EndCsvRecord(out);
    }
    return out;
}

}  // namespace tomewise
