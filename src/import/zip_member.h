// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// One member of a zip archive held in memory, unpacked piece by piece within bounds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tomewise {

// The first bytes of every zip archive with members ("PK\3\4").
bool LooksLikeZip(std::string_view bytes);

// The largest member the import unpacks.
inline constexpr std::uint64_t kMaxZipMember = std::uint64_t{1} << 30;

// Unpacks the one member `name` of the zip archive `archive` (in memory),
// handing it to `sink` piece by piece, so that it is never held whole; a
// false from `sink` stops. Nothing else of the archive is read, and no name
// in it is ever used as a path. Refused (the reason in Russian): an archive
// libzip cannot open, a missing or encrypted member, one whose declared
// size is over kMaxZipMember, and one that unpacks to more or fewer bytes
// than it declares or whose checksum is wrong.
std::optional<std::string> ReadZipMember(std::string_view archive, std::string_view name,
                                         const std::function<bool(std::string_view)>& sink);

}  // namespace tomewise
