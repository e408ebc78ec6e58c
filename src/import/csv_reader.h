// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomewise {

// A CSV file's text as UTF-8, whatever it was saved in: a UTF-8 byte-order
// mark is dropped, and a file that is not valid UTF-8 is taken as
// Windows-1251, as spreadsheets on Russian systems save it.
struct CsvText {
    enum class Encoding { Utf8, Cp1251 };
    Encoding encoding = Encoding::Utf8;
    std::string utf8;
};
CsvText DecodeCsvText(std::string_view bytes);

// One record of a CSV file and the line of the file it starts on (from 1).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

struct CsvTable {
    char separator = ',';
    std::vector<CsvRecord> records;  // the header first; empty lines left out
    // Why the text is not CSV (a quote never closed, text after a closing
    // quote), in Russian, with the line it was found on.
    std::optional<std::string> error;
    int errorLine = 0;
};

// Reads CSV as RFC 4180 has it: fields in double quotes may hold the
// separator, quotes (doubled) and line breaks; records end with CR LF, LF or
// a lone CR. The separator is the one of ",", ";" and tab that the first
// record holds most of outside quotes (a comma when it holds none).
CsvTable ParseCsv(std::string_view text);

}  // namespace tomewise
