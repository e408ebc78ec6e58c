// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Who the CSV export is for, its separator and guard, and the catalogue as CSV.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export/csv.h"
#include "store/catalogue.h"

namespace tomewise {

// Who the CSV is for.
enum class CsvFlavour {
    Standard,  // RFC 4180: commas, UTF-8 without a byte-order mark
    Excel,     // Excel on a Russian Windows, opened by a double click
};

struct CatalogueCsvOptions {
    CsvFlavour flavour = CsvFlavour::Standard;
    bool raw = false;  // texts exactly as they are, no formula guard
};

// The separator and guard of the options. Excel opens a file by double
// click with the system's list separator, ";" under Russian regional
// settings (where "," is the decimal point), and reads UTF-8 only after a
// byte-order mark.
CsvStyle StyleOf(const CatalogueCsvOptions& options);

// The books of the catalogue in their order in `books`, one CSV record each,
// after a header row with the captions of the window's list (number, author,
// title, year, genre name and shelf name), all in UTF-8. For Excel the file
// starts with the UTF-8 byte-order mark; the captions are quoted like every
// text, so the file never starts with the letters "ID" that make Excel take
// it for SYLK.
std::string FormatCatalogueCsv(const Catalogue& catalogue, const CatalogueCsvOptions& options = {});

// The same bytes in pieces of about a megabyte, each ending with a whole
// record, handed to `put` in order, so that they need never be held whole;
// stops with false as soon as `put` returns false.
bool PutCatalogueCsv(const Catalogue& catalogue, const CatalogueCsvOptions& options,
                     const std::function<bool(std::string_view)>& put);

}  // namespace tomewise
