// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Paths made from UTF-8 and named back in UTF-8, never through the ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tomewise::platform {

// Paths are UTF-8 inside the program. A path made from a plain string on
// Windows would read its bytes in the ANSI code page (or as Latin-1), so a
// name from the command line or a message becomes a path through UTF-8
// explicitly; on POSIX the bytes stay as they are.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

// The path's name as UTF-8, for messages and for the Windows-1251 fields.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

}  // namespace tomewise::platform

// The layers above name these as the program's own, without the layer.
namespace tomewise {
using platform::PathFromUtf8;
using platform::Utf8FromPath;
}  // namespace tomewise
