// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reason of a failed system call in Russian, for the window and the tools.
#pragma once

#include <string>

namespace tomewise {

// The reason of a failed system call (a number of platform/system_error.h),
// in Russian (UTF-8), for the user: the window and the command-line tools
// show these instead of the system's English. A number this table does not
// know gives the system's own text and the number.
std::string SystemReason(int errnum);

}  // namespace tomewise
