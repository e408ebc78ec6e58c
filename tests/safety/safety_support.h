// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "store/catalogue.h"
#include "temp_catalogue_dir.h"

namespace tomewise::safety {

// A fresh directory for one test's data files, removed afterwards. A file
// that cannot be read (missing, or a directory in its place) reads as
// "<cannot be read>", which no catalogue equals, instead of failing the test
// on the spot.
class ScratchDir : public tomewise::testing::TempCatalogueDir {
  public:
    [[nodiscard]] std::string Read(std::string_view name) const;
};

// The genre and shelf tables that MakeCatalogue's books refer to.
inline constexpr std::int32_t kTestJanrMax = 4;
inline constexpr std::int32_t kTestPolkaMax = 2;
void WriteTestTables(const ScratchDir& dir);

// A loaded-looking catalogue of `count` books over the test tables; `tag`
// goes into every author so that two catalogues of the same size differ in
// every line.
Catalogue MakeCatalogue(std::int32_t count, std::string_view tag);

// Same books (every member, names included) and same tables.
::testing::AssertionResult SameCatalogue(const Catalogue& expected, const Catalogue& actual);

#ifndef _WIN32
// What a child process reported.
struct ChildOutcome {
    bool exitedNormally = false;
    std::string output;  // what the body returned
};

// Runs `body` in a forked child and hands back what it returned. The child
// ends with _exit, so nothing of the test runner runs twice.
ChildOutcome RunInChild(const std::function<std::string()>& body);
#endif

}  // namespace tomewise::safety
