#include "catalogue_csv.h"

#include <vector>

#include "csv.h"
#include "store/cp1251.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

// Every character of Windows-1251 lies in the Basic Multilingual Plane, so
// one UTF-16 unit is one character.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char16_t c : DecodeCp1251(bytes)) {
        AppendUtf8(out, c);
    }
    return out;
}

std::string FormatCatalogueCsv(const Catalogue& catalogue) {
    std::string out;
    AppendCsvRecord(out, {"ID", "Автор(ы)", "Название", "Год издания", "Жанр/Область", "Полка"});
    for (std::int32_t slot = 1; catalogue.IsBookSlot(slot); ++slot) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        AppendCsvRecord(
            out, {FormatNumber(book.ID), Cp1251ToUtf8(book.AVTOR), Cp1251ToUtf8(book.NAME),
                  FormatNumber(book.GOD), Cp1251ToUtf8(book.JANR.NAME), Cp1251ToUtf8(book.POLKA.NAME)});
    }
    return out;
}

}  // namespace tomewise
