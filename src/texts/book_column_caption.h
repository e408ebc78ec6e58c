// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The caption of each book column as the list's header shows it and the CSV export writes it.
#pragma once

#include <string_view>

#include "store/book_columns.h"

namespace tomewise {

// The caption of a column as the list's header shows it and the CSV export
// writes it (UTF-8).
constexpr std::string_view BookColumnCaption(BookColumn column) {
    switch (column) {
        case BookColumn::Id:
            return "ID";
        case BookColumn::Author:
            return "Автор(ы)";
        case BookColumn::Title:
            return "Название";
        case BookColumn::Year:
            return "Год издания";
        case BookColumn::Genre:
            return "Жанр/Область";
        case BookColumn::Shelf:
            return "Полка";
        case BookColumn::Count:
            break;
    }
    return {};
}

}  // namespace tomewise
