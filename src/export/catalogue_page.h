// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The whole catalogue as one self-contained HTML page to read on a phone, with a search box.
#pragma once

#include <functional>
#include <string_view>

#include "store/catalogue.h"

namespace tomewise {

// The whole catalogue as one self-contained HTML page to carry on a phone
// and read offline: every book grouped by shelf (shelves in table order,
// books by author, then title), and a search box that hides the rows that
// do not hold what is typed, as it is typed, ignoring case and Ё/Е. Its
// style and its script are inside it; it refers to nothing outside, so it
// works without a network. The page opens already filtered when its address
// ends with "#" and a query. Every text of the catalogue is escaped.
// False when `put` refused a piece.
bool PutCataloguePage(const Catalogue& catalogue, const std::function<bool(std::string_view)>& put);

}  // namespace tomewise
