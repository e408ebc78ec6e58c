// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Why a tool did not do what it was asked, as Russian lines, and `Outcome` of a value or refusal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/error.h"

namespace tomewise {

// Why a tool did not do what it was asked, as the user reads it: one or more
// Russian sentences (UTF-8), printed one a line.
struct Refusal {
    std::vector<std::string> lines;
};

inline Refusal RefuseWith(std::string line) { return Refusal{{std::move(line)}}; }

// A value, or the refusal that kept it from being made.
template <typename T>
using Outcome = Expected<T, Refusal>;

}  // namespace tomewise
