// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The local calendar time of a moment, safe from any thread.
#pragma once

#include <ctime>

namespace tomewise::platform {

// The local calendar time of `when` (localtime_r, localtime_s), safe to
// call from any thread.
std::tm LocalTime(std::time_t when);

}  // namespace tomewise::platform
