// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace tomewise {

void AdviseHugePages(const void* start, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto* const first = static_cast<const char*>(start);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    const std::size_t before = (kHugePageBytes - (address & (kHugePageBytes - 1))) & (kHugePageBytes - 1);
    if (before >= size) {
        return;
    }
    const std::size_t whole = (size - before) & ~(kHugePageBytes - 1);
    if (whole != 0) {
        // A refusal (no transparent huge pages, an old kernel) leaves the
        // memory as it was, which is all a hint can promise.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): madvise changes no byte
        (void)::madvise(const_cast<char*>(first + before), whole, MADV_HUGEPAGE);
    }
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace tomewise
