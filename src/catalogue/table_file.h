// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The two reference tables a book points into, and their files' names.
#pragma once

// The tools read and write a table with the store's own table reading, in
// its strict form.
#include "store/table_lines.h"

namespace tomewise {

// The two reference tables a book points into by position.
enum class TableKind { Genres, Shelves };

const char* TableFileName(TableKind kind);  // "bJanr.tmw" or "bPolka.tmw"

}  // namespace tomewise
