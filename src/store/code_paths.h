// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The one place that decides which implementation of each fast path runs: portable, SSE2 or AVX2.
#pragma once

namespace tomewise {

// The one place that decides which implementation of each fast path runs.
// Every fast path (the case fold, the line scan of a load, the sort's
// exchange passes) has a portable twin that gives the same result; the
// fast one runs only where the processor has what it needs and nothing
// asks for the portable code.
//
// Levels, each including the ones before it.
enum class CodePath {
    Portable,  // plain C++ only
    Sse2,      // 16-byte vectors (every x86-64 processor)
    Avx2,      // 32-byte vectors with AVX2 and BMI1
};

// The widest level this processor supports, checked once.
CodePath ProcessorCodePath();

// The level the fast paths use now: the processor's, or Portable when the
// environment variable TOMEWISE_PORTABLE is "1" at the first call, when the
// program was built with the CMake option TOMEWISE_PORTABLE, or while
// ForcePortableCode(true) holds.
CodePath ActiveCodePath();

inline bool CodePathAllows(CodePath wanted) { return ActiveCodePath() >= wanted; }

// True when a switch asks for the portable twins. Fast paths that need
// nothing of the processor (the sort's sixteen side-by-side walks) give way
// to their plain twins then.
bool PortableCodeForced();

// Makes every fast path take its portable twin from now on (or, with false,
// gives them back what the processor and the switches allow); for checks
// and measurements that hold the two against each other.
void ForcePortableCode(bool portable);

}  // namespace tomewise
