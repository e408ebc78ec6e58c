// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The huge page advice given for the whole aligned stretches of a range.
#include "store/huge_pages.h"

#include <cstdint>

#include "platform/memory_blocks.h"

namespace tomewise {

void AdviseHugePages(const void* start, std::size_t size) {
    const auto* const first = static_cast<const char*>(start);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    // Bytes up to the next 2 MiB boundary; the outer mask turns a full 2 MiB into 0 when `start`
    // is aligned already. From 3 MiB with a size of 6 MiB, `before` is 1 MiB and `whole` 4 MiB.
    const std::size_t before = (kHugePageBytes - (address & (kHugePageBytes - 1))) & (kHugePageBytes - 1);
    if (before >= size) {
        return;
    }
    // Cannot wrap below zero, as `before` is less than `size` here.
    const std::size_t whole = (size - before) & ~(kHugePageBytes - 1);
    if (whole != 0) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the advice changes no byte
        platform::AskForHugePages(const_cast<char*>(first + before), whole);
    }
}

}  // namespace tomewise
