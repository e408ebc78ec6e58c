// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Aligned blocks through mmap, their tails given back, pages readied for writing, the allocator tuned.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/memory_blocks.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/system_part.h"

namespace tomewise::platform {

using posix::SystemCalls;

std::size_t PageBytes() {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void* MapAlignedBlock(std::size_t size, std::size_t align, std::size_t& mapped) {
    const std::size_t span = size + align;
    void* mapping =
        SystemCalls().mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    char* const raw = static_cast<char*>(mapping);
    const std::size_t before = (align - (reinterpret_cast<std::uintptr_t>(raw) & (align - 1))) & (align - 1);
    char* const start = raw + before;
    // Both ends lie on page bounds (the alignment is a multiple of the
    // page), so they go back to the system; were one refused, the block
    // keeps it and frees it with itself.
    if (before != 0 && SystemCalls().munmap(raw, before) != 0) {
        SystemCalls().munmap(raw, span);
        return nullptr;
    }
    mapped = size;
    if (const std::size_t after = span - before - size;
        after != 0 && SystemCalls().munmap(start + size, after) != 0) {
        mapped += after;
    }
    return start;
}

void UnmapBlock(void* block, std::size_t mapped) { SystemCalls().munmap(block, mapped); }

bool GiveBackTail(void* block, std::size_t keep, std::size_t mapped) {
    return SystemCalls().munmap(static_cast<char*>(block) + keep, mapped - keep) == 0;
}

void PrepareForWriting(void* start, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    // Whole pages only: the offsets of the first and the last page boundary.
    const std::uintptr_t page = PageBytes();
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t skip = (page - (address & (page - 1))) & (page - 1);
    const std::uintptr_t end = (address + size) & ~(page - 1);
    if (end > address + skip) {
        (void)SystemCalls().madvise(static_cast<char*>(start) + skip, end - address - skip,
                                    MADV_POPULATE_WRITE);
    }
#else
    (void)start;
    (void)size;
#endif
}

bool AddressRoomAvailable(std::size_t bytes) {
    void* room =
        SystemCalls().mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return false;
    }
    SystemCalls().munmap(room, bytes);
    return true;
}

void TuneAllocatorForLargeCatalogues() { posix::TuneAllocator(); }

}  // namespace tomewise::platform
