// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The processor checked once, and the portable code asked for by the environment, the build or a test.
#include "store/code_paths.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "store/builtins.h"

namespace tomewise {

namespace {

// Settles the fast paths' level: the processor's own, unless a switch lowers it to portable. The
// build option, the environment variable and the processor check are settled once per run, while
// the forced flag is read afresh at each query.
bool PortableAskedFor() {
#if defined(TOMEWISE_PORTABLE_ONLY)
    return true;
#else
    const char* value = std::getenv("TOMEWISE_PORTABLE");
    return value != nullptr && std::strcmp(value, "1") == 0;
#endif
}

bool PortableAskedForOnce() {
    static const bool asked = PortableAskedFor();
    return asked;
}

// Atomic, so one thread may set it while others query; relaxed order is enough because no other
// data is published through it.
std::atomic<bool> forcedPortable{false};

}  // namespace

CodePath ProcessorCodePath() {
#if defined(TOMEWISE_X86_KERNELS)
    static const CodePath path = [] {
        if (ProcessorHasAvx2AndBmi()) {
            return CodePath::Avx2;
        }
        return CodePath::Sse2;
    }();
    return path;
#else
    return CodePath::Portable;
#endif
}

bool PortableCodeForced() { return PortableAskedForOnce() || forcedPortable.load(std::memory_order_relaxed); }

CodePath ActiveCodePath() { return PortableCodeForced() ? CodePath::Portable : ProcessorCodePath(); }

void ForcePortableCode(bool portable) { forcedPortable.store(portable, std::memory_order_relaxed); }

}  // namespace tomewise
