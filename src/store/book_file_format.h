// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The bytes of the book file a save writes, whole or piece by piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/catalogue.h"

namespace tomewise {

// The exact bytes a save writes for the catalogue.
std::string FormatBookFile(const Catalogue& catalogue);

// The same bytes in pieces of about a megabyte, each handed to `put` in
// order, so that they need never be held whole; stops with false as soon as
// `put` returns false.
bool PutBookFile(const Catalogue& catalogue, const std::function<bool(std::string_view)>& put);

}  // namespace tomewise
