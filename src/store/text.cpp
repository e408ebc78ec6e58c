// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/text.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace tomewise {

namespace {

// Blocks of an arena grow from small to this size, so that a small
// catalogue stays small and a large one needs few blocks; a text that holds
// more than a quarter of it gets a block of its own.
constexpr std::size_t kLargestArenaBlock = std::size_t{1} << 20;

}  // namespace

Text::Text(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("text too long");
    }
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + bytes.size()));
    block->refs = 1;
    char* at = reinterpret_cast<char*>(block + 1);
    std::char_traits<char>::copy(at, bytes.data(), bytes.size());
    data_ = at;
    size_ = static_cast<std::uint32_t>(bytes.size());
    offset_ = 0;
}

void Text::FreeBlock(Block* block) { ::operator delete(block); }

TextArena::~TextArena() { Drop(); }

void TextArena::Drop() {
    if (block_ != nullptr && --block_->refs == 0) {
        Text::FreeBlock(block_);
    }
    block_ = nullptr;
    first_ = nullptr;
    capacity_ = 0;
    used_ = 0;
}

bool TextArena::StartBlock(std::size_t size) {
    if (size > kLargestArenaBlock / 4) {
        return false;
    }
    Drop();
    capacity_ = std::max(nextCapacity_, size);
    nextCapacity_ = std::min(nextCapacity_ * 2, kLargestArenaBlock);
    block_ = static_cast<Text::Block*>(::operator new(sizeof(Text::Block) + capacity_));
    block_->refs = 1;  // the arena's own hold while it fills the block
    first_ = reinterpret_cast<char*>(block_ + 1);
    return true;
}

}  // namespace tomewise
