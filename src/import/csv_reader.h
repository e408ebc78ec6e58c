// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reader of CSV records one at a time, quotes and line breaks in fields, the separator told.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomewise {

// One record of a CSV file and its row as a spreadsheet numbers it (from 1).
struct CsvRecord {
    int row = 0;
    std::vector<std::string> fields;
};

// Reads CSV as RFC 4180 has it, one record at a time, so that a large file
// is never held as records: fields in double quotes may hold the separator,
// quotes (doubled) and line breaks; records end with CR LF, LF or a lone CR.
//
// An Excel "sep=X" first line names the separator and is not a row. Blank
// lines, and lines of nothing but separators (",,,,", ";;;" as Calc saves
// the empty rows above a table), before the header are passed over (they
// still count as rows).
// Otherwise the separator is the one of ",", ";" and tab that the header
// holds most of outside quotes (a comma when it holds none).
class CsvReader {
  public:
    explicit CsvReader(std::string_view text);

    [[nodiscard]] char Separator() const { return separator_; }

    // The next record that is not a blank line, false at the end of the
    // text or at a fault (then `Error` tells it).
    bool Next(CsvRecord& record);

    // Why the text is not CSV (a quote never closed, text after a closing
    // quote), in Russian, and the row it was found on.
    [[nodiscard]] const std::optional<std::string>& Error() const { return error_; }
    [[nodiscard]] int ErrorRow() const { return errorRow_; }

  private:
    bool ReadRecord(CsvRecord& record);

    std::string_view text_;
    std::size_t at_ = 0;
    int row_ = 1;
    bool headerRead_ = false;
    char separator_ = ',';
    std::optional<std::string> error_;
    int errorRow_ = 0;
};

}  // namespace tomewise
