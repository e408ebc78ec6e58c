// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The names a CSV header may give each column, and the column a caption names.
#include "import/column_names.h"

#include "store/cp1251.h"
#include "store/text_encoding.h"
#include "texts/book_column_caption.h"
#include "texts/import_text.h"

namespace tomewise {

namespace {

// The other names of a column, the English word first.
std::vector<std::string_view> OtherNames(BookColumn column) {
    switch (column) {
        case BookColumn::Id:
            return {"ID", "№", kIdColumnName};
        case BookColumn::Author:
            return {"Author", "Authors", kAuthorColumnName, kAuthorsColumnName};
        case BookColumn::Title:
            return {"Title", kTitleColumnName};
        case BookColumn::Year:
            return {"Year", kYearColumnName};
        case BookColumn::Genre:
            return {"Genre", kGenreColumnName};
        case BookColumn::Shelf:
            return {"Shelf"};
        // Count names no column and falls through to the empty list. Each column in kBookColumns
        // needs at least one name here, since AcceptedColumnNames takes front() unchecked.
        case BookColumn::Count:
            break;
    }
    return {};
}

// The result is a view into the caller's text, so it lives no longer than that text does.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The caption folded for matching, empty when it has no Windows-1251 form.
std::string CaptionKey(std::string_view utf8) {
    const Cp1251Text text = Utf8ToCp1251(TrimSpaces(utf8));
    if (text.status != Cp1251Text::Status::Ok) {
        return {};
    }
    std::string key;
    AppendUpperCp1251(key, text.bytes);
    return key;
}

}  // namespace

std::vector<std::string_view> ColumnNames(BookColumn column) {
    std::vector<std::string_view> names = {BookColumnCaption(column)};
    for (std::string_view other : OtherNames(column)) {
        // Only a repeat of the caption is dropped, compared byte for byte, so the caption stays
        // first and is listed once.
        if (other != names.front()) {
            names.push_back(other);
        }
    }
    return names;
}

std::optional<BookColumn> ColumnOfCaption(std::string_view caption) {
    const std::string key = CaptionKey(caption);
    // A blank caption ends here too. Going on with an empty key would match any name that itself
    // folds to an empty key.
    if (key.empty()) {
        return std::nullopt;
    }
    for (BookColumn column : kBookColumns) {
        for (std::string_view name : ColumnNames(column)) {
            // Both sides are folded alike, so " author " and "Author" both become "AUTHOR" and
            // match. If two columns shared a name, the earlier one in kBookColumns would win.
            if (CaptionKey(name) == key) {
                return column;
            }
        }
    }
    return std::nullopt;
}

std::string AcceptedColumnNames() {
    std::string russian;
    std::string english;
    for (BookColumn column : kBookColumns) {
        const std::vector<std::string_view> names = ColumnNames(column);
        russian += (russian.empty() ? "" : ", ") + std::string(names.front());
        // Taken from OtherNames, not from the second entry of ColumnNames: with the caption "ID"
        // the English "ID" is dropped there and "№" would come second.
        english += (english.empty() ? "" : ", ") + std::string(OtherNames(column).front());
    }
    return russian + " (" + english + ")";
}

}  // namespace tomewise
