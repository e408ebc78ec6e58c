// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>

#include "store/catalogue.h"

namespace tomewise {

// The books of the catalogue in their order in `books`, one CSV record each,
// after a header row with the captions of the window's list: number, author,
// title, year, genre name and shelf name, all in UTF-8.
std::string FormatCatalogueCsv(const Catalogue& catalogue);

}  // namespace tomewise
