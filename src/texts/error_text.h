// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>

#include "store/error.h"

namespace tomewise {

// An error of the core as the user reads it (UTF-8): the file, then the
// reason in Russian, e.g. "bBook.tmw: на диске нет места".
std::string DescribeError(const Error& error);

}  // namespace tomewise
