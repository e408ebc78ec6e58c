// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Why a tool refuses a command-line argument that has no UTF-8 form.
#pragma once

#include <cstddef>
#include <string>

namespace tomewise {

// Why a tool refuses its command line when the argument at `position`
// (from 1) has no UTF-8 form (Russian, UTF-8).
std::string DescribeUnreadableArgument(std::size_t position);

}  // namespace tomewise
