// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstddef>

namespace tomewise {

// The size of a huge page of the machine's memory (2 MiB on x86-64).
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the kernel to back the whole huge pages inside [start, start + size)
// with huge pages, so that filling a large array takes one page fault per
// 2 MiB instead of one per 4 KiB. Only a hint: where the kernel cannot or
// will not, nothing changes and nothing is reported.
void AdviseHugePages(const void* start, std::size_t size);

}  // namespace tomewise
