// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How the tools find a genre or shelf by its name, and the index of a table's names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/text.h"

namespace tomewise {

// How the tools find a genre or shelf by its name: without the spaces around
// it, every run of spaces inside it one space, and in the program's case
// fold, so that « Полка 1 », «полка 1» and «Полка 1» with a no-break space
// are the same shelf.

// The name without the spaces around it and every run of spaces inside it
// (tabs and no-break spaces too) made one plain space (UTF-8).
std::string FoldSpaces(std::string_view utf8);

// The key a genre or shelf name (Windows-1251) is found by.
std::string TableNameKey(std::string_view cp1251);

// The entries of one table by their keys; the first of equal names wins.
// Names appended to it take the positions after the table's.
class TableNameIndex {
  public:
    template <typename Entry>
    explicit TableNameIndex(const std::vector<Entry>& table) {
        for (std::size_t position = 0; position < table.size(); ++position) {
            positions_.emplace(TableNameKey(table[position].NAME), static_cast<std::int32_t>(position));
            names_.push_back(table[position].NAME);
        }
    }

    [[nodiscard]] std::optional<std::int32_t> Find(const std::string& key) const;
    std::int32_t Append(std::string key, Text name);
    [[nodiscard]] const Text& NameAt(std::int32_t position) const {
        return names_[static_cast<std::size_t>(position)];
    }

  private:
    std::unordered_map<std::string, std::int32_t> positions_;
    std::vector<Text> names_;
};

}  // namespace tomewise
