// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Memory in whole pages straight from the system, and the allocator tuned for a large catalogue.
#pragma once

#include <cstddef>

namespace tomewise::platform {

// Memory straight from the system, in whole pages, for the text arena's
// blocks and for what the program checks and tunes at its start.

// The size of a page of memory.
std::size_t PageBytes();

// Maps `size` bytes (a multiple of the page), readable and writable, at a
// multiple of `align` (a power of two and a multiple of the page); nullptr
// when the system has no room. `mapped` is set to what UnmapBlock must give
// back: `size`, or more where the system kept some pages of the way to the
// alignment with the block.
void* MapAlignedBlock(std::size_t size, std::size_t align, std::size_t& mapped);

// Gives the `mapped` bytes of a block from MapAlignedBlock back.
void UnmapBlock(void* block, std::size_t mapped);

// Gives the pages of a block past its first `keep` bytes (a multiple of the
// page, less than `mapped`) back to the system; true when they went, and
// the block is then `keep` bytes long.
bool GiveBackTail(void* block, std::size_t keep, std::size_t mapped);

// Asks the system for the pages that lie wholly inside [start, start +
// size) at once, ready to be written, instead of one fault at a time as
// they are first written; a hint, whose refusal (an older kernel) leaves
// the memory as it was.
void PrepareForWriting(void* start, std::size_t size);

// Whether `bytes` of address space can be had at once now (they are given
// back at once): under a limit on the address space, the start checks it
// has the room a window needs.
bool AddressRoomAvailable(std::size_t bytes);

// Tunes the C library's allocator for a large catalogue: blocks of a quarter
// megabyte and more are mapped on their own and go back to the system when
// freed, so that what a Sort, a save or a reload held for a moment does not
// stay in the resident set.
void TuneAllocatorForLargeCatalogues();

}  // namespace tomewise::platform
