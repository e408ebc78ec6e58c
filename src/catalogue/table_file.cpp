// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The file name of the genre or shelf table.
#include "catalogue/table_file.h"

#include "store/catalogue_file_names.h"

namespace tomewise {

const char* TableFileName(TableKind kind) {
    return kind == TableKind::Genres ? kJanrFileName : kPolkaFileName;
}

}  // namespace tomewise
