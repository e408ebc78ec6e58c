// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The names of a catalogue's files and the longest text a field keeps.
#pragma once

#include <cstddef>

namespace tomewise {

inline constexpr const char* kBookFileName = "bBook.tmw";
inline constexpr const char* kJanrFileName = "bJanr.tmw";
inline constexpr const char* kPolkaFileName = "bPolka.tmw";
inline constexpr const char* kBookBackupFileName = "bBook.tmw.bak";

// The longest text a field keeps; longer ones are cut to this many bytes.
// Numbers are read from the first this many bytes of their field.
inline constexpr std::size_t kFieldLimit = 179;

}  // namespace tomewise
