// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The value of a tool's option, as tomewise-export and tomewise-report read it.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace tomewise {
namespace {

// Runs OptionValue over rows of arguments, each from index 0, and checks both the result and where
// the index is left. The result has three outcomes: an empty optional when the argument is not
// this option, an Expected holding an error when its value is missing, and an Expected holding the
// text.
TEST(OptionValueTest, TakesTheValueInEveryFormAndNamesWhatIsMissing) {
    constexpr OptionName kOutput{"--output", "-o"};
    constexpr OptionName kShelf{"--shelf", ""};
    struct Case {
        std::vector<std::string> args;
        OptionName name;
        std::optional<std::string> value;  // none: not this option
        std::size_t next = 0;              // where `i` is left
        std::string missing;               // the argument a MissingOptionValue names
    };
    // A separate value is taken even when it looks like an option: "--output", "--dir" gives
    // "--dir" and leaves `i` at 1, on the value, while "--output=" gives an empty text and leaves
    // it at 0.
    const std::vector<Case> cases = {
        {{"--output=a.csv"}, kOutput, "a.csv", 0, ""},
        {{"--output=", "x"}, kOutput, "", 0, ""},
        {{"--output", "--dir"}, kOutput, "--dir", 1, ""},
        {{"-o", "b"}, kOutput, "b", 1, ""},
        {{"-o"}, kOutput, std::nullopt, 0, "-o"},
        {{"--output"}, kOutput, std::nullopt, 0, "--output"},
        {{"--outputs", "x"}, kOutput, std::nullopt, 0, ""},
        {{"-o=b"}, kOutput, std::nullopt, 0, ""},
        {{"--shelf", "Полка 1"}, kShelf, "Полка 1", 1, ""},
        {{""}, kShelf, std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        std::size_t i = 0;
        const std::optional<Expected<std::string>> got = OptionValue(c.args, i, c.name);
        EXPECT_EQ(i, c.next) << c.args[0];
        // Asked before `value`, because a row with a missing value has no `value` either and would
        // fall to the last branch.
        if (!c.missing.empty()) {
            ASSERT_TRUE(got && !*got) << c.args[0];
            EXPECT_EQ(got->error().kind, ErrorKind::MissingOptionValue);
            EXPECT_EQ(got->error().file, c.missing);
        } else if (c.value) {
            ASSERT_TRUE(got && *got) << c.args[0];
            EXPECT_EQ(got->value(), *c.value);
        } else {
            EXPECT_FALSE(got) << c.args[0];
        }
    }
}

}  // namespace
}  // namespace tomewise
