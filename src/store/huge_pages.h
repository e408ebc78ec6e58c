// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The huge page size assumed, and the advice to back a range with huge pages.
#pragma once

#include <cstddef>

namespace tomewise {

// The huge page size this code assumes: 2 MiB, x86-64's. It is not asked of
// the machine.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Gives madvise(MADV_HUGEPAGE) for the whole 2 MiB stretches, aligned to
// 2 MiB, that lie inside [start, start + size); nothing when there is none
// or the system has no such advice. Its answer is not looked at: whether the
// kernel then uses huge pages is up to it.
void AdviseHugePages(const void* start, std::size_t size);

}  // namespace tomewise
