// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Bytes held in memory and opened as a `File` to be read.
#pragma once

#include <string_view>

#include "platform/file.h"

namespace tomewise::platform {

// A File whose reads give `bytes` from the start, kept in memory, not in any
// folder: an anonymous file (memfd_create) on Linux; a half may as well keep
// the bytes in the File itself. Only reading is asked of it.
int OpenBytesAsFile(std::string_view bytes, File& file);

}  // namespace tomewise::platform
