// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The names a CSV header may give a book column, and the column of a caption.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/book_columns.h"

namespace tomewise {

// The names a CSV header may give a column (UTF-8): the caption the list
// and the export use first, then its short Russian forms and the English
// word; the English word is the second.
std::vector<std::string_view> ColumnNames(BookColumn column);

// The column a header caption names, in any case and with spaces around
// it; none for an unknown caption.
std::optional<BookColumn> ColumnOfCaption(std::string_view caption);

// The accepted names for a message: "ID, Автор(ы), ... (ID, Author, ...)".
std::string AcceptedColumnNames();

}  // namespace tomewise
