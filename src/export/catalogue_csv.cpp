// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "catalogue_csv.h"

#include <string_view>

#include "csv.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

constexpr std::string_view kHeader[] = {"ID", "Автор(ы)", "Название", "Год издания", "Жанр/Область", "Полка"};

// A number never needs quotes.
void AppendNumberField(std::string& out, std::int32_t value) { out += DecimalDigits(value).view(); }

}  // namespace

std::string FormatCatalogueCsv(const Catalogue& catalogue) {
    std::string out;
    // Most of the text is Cyrillic, two bytes in UTF-8 for one in the file.
    std::size_t estimate = 64;
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        estimate +=
            32 + 2 * (book.AVTOR.size() + book.NAME.size() + book.JANR.NAME.size() + book.POLKA.NAME.size());
    }
    out.reserve(estimate);

    for (std::size_t column = 0; column < std::size(kHeader); ++column) {
        if (column > 0) AppendCsvSeparator(out);
        AppendCsvField(out, kHeader[column]);
    }
    EndCsvRecord(out);
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        AppendNumberField(out, book.ID);
        AppendCsvSeparator(out);
        AppendCp1251CsvField(out, book.AVTOR);
        AppendCsvSeparator(out);
        AppendCp1251CsvField(out, book.NAME);
        AppendCsvSeparator(out);
        AppendNumberField(out, book.GOD);
        AppendCsvSeparator(out);
        AppendCp1251CsvField(out, book.JANR.NAME);
        AppendCsvSeparator(out);
        AppendCp1251CsvField(out, book.POLKA.NAME);
        EndCsvRecord(out);
    }
    return out;
}

}  // namespace tomewise
