// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The list rows of the books whose upper-cased line contains the query.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/catalogue.h"

namespace tomewise {

// List rows (0-based, row r shows books[r + 1]) of the books whose line
//   ID " " AVTOR " " NAME " " GOD " " JANR.NAME " " POLKA.NAME
// contains `query`, both upper-cased as Windows-1251 text. Rows come in
// rising order. An empty query matches nothing.
std::vector<std::int32_t> FindMatches(const Catalogue& catalogue, std::string_view query);

}  // namespace tomewise
