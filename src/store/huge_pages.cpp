// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace tomewise {

void AdviseHugePages(const void* start, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t begin = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = (first + size) & ~(kHugePageBytes - 1);
    if (begin < end) {
        // A refusal (no transparent huge pages, an old kernel) leaves the
        // memory as it was, which is all a hint can promise.
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace tomewise
