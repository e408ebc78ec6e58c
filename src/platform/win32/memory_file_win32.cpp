// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Bytes as a readable `File` on Windows: kept in the `File` itself.
#include <string>

#include "platform/memory_file.h"
#include "platform/system_error.h"
#include "platform/win32/native_file_win32.h"

namespace tomewise::platform {

// Windows has no anonymous file to read through a handle; the File keeps
// the bytes itself.
int OpenBytesAsFile(std::string_view bytes, File& file) {
    file = NativeFile::OfBytes(std::string(bytes));
    return kNoError;
}

}  // namespace tomewise::platform
