// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Spaces folded and the key a genre or shelf is found by, in the program's case fold.
#include "catalogue/table_names.h"

#include <utility>

#include "store/cp1251.h"
#include "store/text_encoding.h"

namespace tomewise {

namespace {

// Table names are matched by a key: the Windows-1251 name goes to UTF-8, has its spaces folded
// there, returns to Windows-1251 and is upper-cased. TableNameIndex maps such keys to positions.
// Find and Append use the key exactly as given, so it must come from TableNameKey to match those
// the constructor made.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

}  // namespace

std::string FoldSpaces(std::string_view utf8) {
    std::string folded;
    bool space = false;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        if (utf8[at] == ' ' || utf8[at] == '\t') {
            length = 1;
        } else if (utf8.substr(at).starts_with(kNoBreakSpace)) {
            length = kNoBreakSpace.size();
        }
        if (length > 0) {
            space = true;
            at += length;
            continue;
        }
        // A run of spaces is written only once another byte follows it, so those at either end
        // vanish: " a \t b " gives "a b".
        if (space && !folded.empty()) {
            folded += ' ';
        }
        space = false;
        folded += utf8[at++];
    }
    return folded;
}

std::string TableNameKey(std::string_view cp1251) {
    std::string key;
    AppendUpperCp1251(key, Utf8ToCp1251(FoldSpaces(Cp1251ToUtf8(cp1251))).bytes);
    return key;
}

std::optional<std::int32_t> TableNameIndex::Find(const std::string& key) const {
    const auto found = positions_.find(key);
    return found == positions_.end() ? std::nullopt : std::optional(found->second);
}

std::int32_t TableNameIndex::Append(std::string key, Text name) {
    const auto position = static_cast<std::int32_t>(names_.size());
    // emplace leaves an existing key alone, so a duplicate still finds the first position, yet its
    // name takes a slot of its own. That is why the position counts names_, not the map.
    positions_.emplace(std::move(key), position);
    names_.push_back(std::move(name));
    return position;
}

}  // namespace tomewise
