// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The switch that puts every fast path on its portable twin.

#include "store/code_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace tomewise {
namespace {

// Checks that the portable path wins when the build, the environment or ForcePortableCode asks for
// it, and that taking the forced switch back returns to what the first two decided.
TEST(CodePathsTest, TheEnvironmentAndTheSeamDecideTogether) {
    const char* asked = std::getenv("TOMEWISE_PORTABLE");
#if defined(TOMEWISE_PORTABLE_ONLY)
    const bool portableAsked = true;
    (void)asked;
#else
    // Only the exact value 1 asks for portable code; 0 or an empty value does not.
    const bool portableAsked = asked != nullptr && std::string_view(asked) == "1";
#endif
    EXPECT_EQ(PortableCodeForced(), portableAsked);
    EXPECT_EQ(ActiveCodePath(), portableAsked ? CodePath::Portable : ProcessorCodePath());

    ForcePortableCode(true);
    EXPECT_TRUE(PortableCodeForced());
    EXPECT_EQ(ActiveCodePath(), CodePath::Portable);
    EXPECT_FALSE(CodePathAllows(CodePath::Sse2));
    EXPECT_TRUE(CodePathAllows(CodePath::Portable));
    ForcePortableCode(false);
    EXPECT_EQ(ActiveCodePath(), portableAsked ? CodePath::Portable : ProcessorCodePath());
#if defined(__x86_64__)
    // SSE2 is part of the x86-64 baseline, so no such processor can report less.
    EXPECT_GE(ProcessorCodePath(), CodePath::Sse2);
#endif
}

}  // namespace
}  // namespace tomewise
