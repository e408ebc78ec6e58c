// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Moving each book to its slot along the cycles of a permutation, with walks side by side or one.
#pragma once

#include <cstdint>
#include <vector>

#include "store/catalogue.h"

namespace tomewise {

// Both put the book of slot origin[i] into slot i for every slot i from 1
// on of `origin` (books has at least as many slots), along the cycles of the
// permutation `origin` is: records are moved, never copied, and only a few
// are held aside at a time. `origin` is used up (left as no permutation in
// particular). A slot that is its own origin is not touched.

// Sixteen cycles walked side by side, so that their memory waits overlap.
void MoveToSlots(std::vector<cBook>& books, std::vector<std::int32_t>& origin);

// One cycle at a time, a step after the other: the plain twin.
void MoveToSlotsOneWalk(std::vector<cBook>& books, std::vector<std::int32_t>& origin);

}  // namespace tomewise
