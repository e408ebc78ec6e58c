// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>

#include "platform/program_arguments.h"

namespace tomewise {

// Why a tool refuses its command line when an argument has no UTF-8 form
// (Russian, UTF-8).
std::string DescribeUnreadableArgument(const UnreadableArgument& argument);

}  // namespace tomewise
