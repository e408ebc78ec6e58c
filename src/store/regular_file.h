// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The bytes and permissions of a regular file, read whole.
#pragma once

#include <filesystem>
#include <string>

#include "platform/file_status.h"
#include "store/error.h"

namespace tomewise {

// The bytes and permissions of a regular file.
struct RegularFile {
    std::string bytes;
    platform::FileMode mode = 0;
};

// Reads the whole file at `path`; `name` is how errors name it. A FIFO, a
// device or a folder gives ErrorKind::NotRegularFile without waiting on it.
Expected<RegularFile> ReadRegularFile(const std::filesystem::path& path, const std::string& name);

}  // namespace tomewise
