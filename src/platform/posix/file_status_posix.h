// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A `FileStatus` made from what stat, lstat or fstat said.
#pragma once

#include <sys/stat.h>

#include "platform/file_status.h"

namespace tomewise::platform::posix {

// A FileStatus of what stat, lstat or fstat said.
FileStatus StatusFromStat(const struct stat& native);

}  // namespace tomewise::platform::posix
