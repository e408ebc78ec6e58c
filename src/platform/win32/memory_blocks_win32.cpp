// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Aligned blocks of pages through VirtualAlloc: a reservation of which only the block is committed.
#include <windows.h>

#include <cstdint>

#include "platform/memory_blocks.h"

namespace tomewise::platform {

std::size_t PageBytes() {
    static const std::size_t page = [] {
        SYSTEM_INFO system{};
        ::GetSystemInfo(&system);
        return static_cast<std::size_t>(system.dwPageSize);
    }();
    return page;
}

// Address space is reserved for the block and the way to its alignment, and
// only the aligned block is committed: the rest costs no memory. The whole
// reservation goes back with the block (VirtualFree needs its start, which
// VirtualQuery finds from the block).
void* MapAlignedBlock(std::size_t size, std::size_t align, std::size_t& mapped) {
    void* reservation = ::VirtualAlloc(nullptr, size + align, MEM_RESERVE, PAGE_NOACCESS);
    if (reservation == nullptr) {
        return nullptr;
    }
    const auto raw =
        reinterpret_cast<std::uintptr_t>(reservation);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    const std::uintptr_t start = (raw + align - 1) & ~(std::uintptr_t{align} - 1);
    void* block =
        ::VirtualAlloc(reinterpret_cast<void*>(start), size, MEM_COMMIT,  // NOLINT(performance-no-int-to-ptr)
                       PAGE_READWRITE);
    if (block == nullptr) {
        ::VirtualFree(reservation, 0, MEM_RELEASE);
        return nullptr;
    }
    mapped = size;
    return block;
}

void UnmapBlock(void* block, std::size_t /*mapped*/) {
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(block, &region, sizeof region) != 0) {
        ::VirtualFree(region.AllocationBase, 0, MEM_RELEASE);
    }
}

// The tail's pages are decommitted: their memory goes back at once, their
// addresses with the block.
bool GiveBackTail(void* block, std::size_t keep, std::size_t mapped) {
    return ::VirtualFree(static_cast<char*>(block) + keep, mapped - keep, MEM_DECOMMIT) != 0;
}

// Large pages need a privilege a user does not have: no hint to give.

void PrepareForWriting(void* /*start*/, std::size_t /*size*/) {}

bool AddressRoomAvailable(std::size_t bytes) {
    void* room = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (room == nullptr) {
        return false;
    }
    ::VirtualFree(room, 0, MEM_RELEASE);
    return true;
}

// The Windows heap gives large blocks back to the system on its own.
void TuneAllocatorForLargeCatalogues() {}

}  // namespace tomewise::platform
