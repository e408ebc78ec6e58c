#pragma once

#include <string>
#include <string_view>

#include "store/catalogue.h"

namespace tomewise {

// Windows-1251 bytes as UTF-8 text.
std::string Cp1251ToUtf8(std::string_view bytes);

// The books of the catalogue in their order in `books`, one CSV record each,
// after a header row with the captions of the window's list: number, author,
// title, year, genre name and shelf name, all in UTF-8.
std::string FormatCatalogueCsv(const Catalogue& catalogue);

}  // namespace tomewise
