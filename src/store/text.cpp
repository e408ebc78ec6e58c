// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The blocks of texts: arena blocks mapped and trimmed, a text's own block, the repeats table.
#include "store/text.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "platform/memory_blocks.h"

namespace tomewise {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define TOMEWISE_ARENA_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOMEWISE_ARENA_ON_HEAP 1
#endif
#endif

// Arena blocks are mapped on their own, each at a multiple of `align`, in
// whole pages: `size` grows to them (never past `align`, a multiple of the
// page). `mapped` is what the block must give back when it goes. Under the
// address sanitizer they come from its heap instead, aligned the same way,
// so that its leak checker still sees a block nobody frees.
void* MapArenaBlock(std::size_t& size, std::size_t& mapped, std::size_t align) {
#ifdef TOMEWISE_ARENA_ON_HEAP
    mapped = size;
    return ::operator new (size, std::align_val_t{align});
#else
    size = ArenaBlockBytes(size, platform::PageBytes());
    void* const start = platform::MapAlignedBlock(size, align, mapped);
    if (start == nullptr) {
        throw std::bad_alloc();
    }
    // The arena fills the block from start to end.
    platform::PrepareForWriting(start, size);
    return start;
#endif
}

void UnmapArenaBlock(void* block, std::size_t size, std::size_t align) {
#ifdef TOMEWISE_ARENA_ON_HEAP
    (void)size;
    ::operator delete (block, std::align_val_t{align});
#else
    (void)align;
    platform::UnmapBlock(block, size);
#endif
}

// Gives the pages of the block past `used` bytes back to the system; the
// block's size shrinks to what stays mapped.
void TrimArenaBlock(void* block, std::size_t& mapped, std::size_t used) {
#ifdef TOMEWISE_ARENA_ON_HEAP
    (void)block;
    (void)mapped;
    (void)used;
#else
    // `used` counts from the block's start, header included, so the header stays mapped. With
    // 4096-byte pages, 5000 used bytes keep 8192. `mapped` changes only on success, since the
    // later unmap relies on it.
    const std::size_t kept = ArenaBlockBytes(used, platform::PageBytes());
    if (kept < mapped && platform::GiveBackTail(block, kept, mapped)) {
        mapped = kept;
    }
#endif
}

}  // namespace

std::size_t ArenaBlockBytes(std::size_t bytes, std::size_t pageBytes) {
    // With 4096-byte pages, 1 and 4096 both give 4096, 4097 gives 8192 and 0 stays 0.
    return (bytes + pageBytes - 1) / pageBytes * pageBytes;
}

Text::Text(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    auto* block = static_cast<OwnBlock*>(::operator new(sizeof(OwnBlock) + 1 + bytes.size()));
    block->refs = 1;
    block->size = bytes.size();
    char* head = reinterpret_cast<char*>(block + 1);
    *head = static_cast<char>(kOwnHead);
    std::char_traits<char>::copy(head + 1, bytes.data(), bytes.size());
    bytes_.set(head + 1);
}

// Reached from Release once the count is zero. The head lies inside the block, so it is read
// before anything is freed.
void Text::FreeBlock() {
    if (Head() == kOwnHead) {
        ::operator delete(OwnBlockOf());
    } else {
        ArenaBlock* block = ArenaBlockOf();
        UnmapArenaBlock(block, block->mapped, kArenaAlign);
    }
}

TextArena::~TextArena() { Drop(true); }

void TextArena::Drop(bool last) {
    if (block_ == nullptr) {
        return;
    }
    if (--block_->refs == 0) {
        UnmapArenaBlock(block_, block_->mapped, Text::kArenaAlign);
    } else if (last) {
        // Only the last block is trimmed: one left for a new block has at most 254 bytes free,
        // because StartBlock runs only when a text of that size or less does not fit.
        TrimArenaBlock(block_, block_->mapped,
                       static_cast<std::size_t>(next_ - reinterpret_cast<char*>(block_)));
    }
    block_ = nullptr;
    next_ = nullptr;
    end_ = nullptr;
}

void TextArena::StartBlock() {
    Drop(false);
    std::size_t size = nextSize_;
    nextSize_ = std::min(nextSize_ * 2, Text::kArenaAlign);
    std::size_t mapped = 0;
    auto* block = static_cast<Text::ArenaBlock*>(MapArenaBlock(size, mapped, Text::kArenaAlign));
    block->refs = 1;  // the arena's own hold while it fills the block
    block->mapped = mapped;
    block_ = block;
    next_ = reinterpret_cast<char*>(block + 1);
    end_ = reinterpret_cast<char*>(block) + size;
}

TextRepeats::~TextRepeats() { DeleteSlots(slots_, capacity_); }

TextRepeats::Slot* TextRepeats::NewSlots(std::size_t capacity) {
    const std::size_t bytes = capacity * sizeof(Slot);
    void* memory = ::operator new (bytes, std::align_val_t{kSlotsAlign});
    platform::PrepareForWriting(memory, bytes);
    auto* slots = static_cast<Slot*>(memory);
    std::uninitialized_value_construct_n(slots, capacity);
    return slots;
}

void TextRepeats::DeleteSlots(Slot* slots, std::size_t capacity) {
    if (slots == nullptr) {
        return;
    }
    // Every text the table holds is in an arena.
    for (std::size_t i = 0; i < capacity; ++i) {
        if (slots[i].hash != 0 && slots[i].text.HoldsBlock()) {
            slots[i].text.ReleaseFromArena();
        }
    }
    std::destroy_n(slots, capacity);
    ::operator delete (slots, std::align_val_t{kSlotsAlign});
}

void TextRepeats::NoteWatched(std::uint32_t hash) {
    if (2 * (watchedHeld_ + 1) > watchedCapacity_) {
        GrowWatched();
    }
    std::size_t at = (hash >> 1) & (watchedCapacity_ - 1);
    while (watched_[at] != 0 && watched_[at] != hash) {
        at = (at + 1) & (watchedCapacity_ - 1);
    }
    ++windowWatched_;
    if (watched_[at] == hash) {
        ++windowAgain_;
    } else {
        watched_[at] = hash;
        ++watchedHeld_;
    }
}

void TextRepeats::Decide() {
    // A window with too few watched texts to tell (a short field) changes nothing.
    constexpr std::size_t kEnoughWatched = 32;
    if (windowWatched_ >= kEnoughWatched) {
        if (sharing_ && windowAgain_ * kStopEvery < windowWatched_) {
            StopSharing();
        } else if (!sharing_ && windowAgain_ * kWorthEvery >= windowWatched_) {
            sharing_ = true;  // the table starts anew with the next text
        }
    }
    windowTexts_ = 0;
    windowWatched_ = 0;
    windowAgain_ = 0;
}

void TextRepeats::GrowWatched() {
    const std::size_t capacity =
        watchedCapacity_ == 0 ? 2 * kWindowTexts / kWatchEvery : 2 * watchedCapacity_;
    auto watched = std::make_unique<std::uint32_t[]>(capacity);
    for (std::size_t i = 0; i < watchedCapacity_; ++i) {
        if (const std::uint32_t hash = watched_[i]; hash != 0) {
            std::size_t at = (hash >> 1) & (capacity - 1);
            while (watched[at] != 0) {
                at = (at + 1) & (capacity - 1);
            }
            watched[at] = hash;
        }
    }
    watched_ = std::move(watched);
    watchedCapacity_ = capacity;
}

void TextRepeats::Grow() {
    if (slots_ == nullptr) {
        held_ = 0;
        filing_ = true;
    }
    const std::size_t capacity = capacity_ == 0 ? 2 * kWindowTexts : 2 * capacity_;
    Slot* const slots = NewSlots(capacity);
    for (std::size_t i = 0; i < capacity_; ++i) {
        Slot& from = slots_[i];
        if (from.hash == 0) {
            continue;
        }
        std::size_t at = (from.hash >> 1) & (capacity - 1);
        while (slots[at].hash != 0) {
            at = (at + 1) & (capacity - 1);
        }
        slots[at].text = std::move(from.text);
        slots[at].hash = from.hash;
    }
    DeleteSlots(slots_, capacity_);
    slots_ = slots;
    capacity_ = capacity;
}

void TextRepeats::StopSharing() {
    sharing_ = false;
    DeleteSlots(slots_, capacity_);
    slots_ = nullptr;
    capacity_ = 0;
    held_ = 0;
}

}  // namespace tomewise
