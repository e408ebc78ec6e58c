// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace tomewise {

class TextArena;

// A text of the catalogue: Windows-1251 bytes, a value like a string, but
// never changed in place: giving a text a new value replaces it whole, so a
// copy shares the bytes it came from and changing the copy never changes
// the original.
//
// The bytes live in a counted block: either a text's own block (a text made
// from a string) or a block of a TextArena, where a load puts all the texts
// of one file side by side. The last text that refers to a block frees it,
// so a copy stays valid whatever happens to the catalogue it came from.
// The counts are plain integers: texts are not shared between threads.
//
// 16 bytes, aligned to 4, so that a record of texts and 32-bit numbers has
// no padding.
class [[gnu::packed, gnu::aligned(4)]] Text {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    Text() = default;
    explicit Text(std::string_view bytes);
    Text(const std::string& bytes) : Text(std::string_view(bytes)) {}  // NOLINT(google-explicit-constructor)
    Text(const char* bytes) : Text(std::string_view(bytes)) {}         // NOLINT(google-explicit-constructor)
    Text(const char* bytes, std::size_t size) : Text(std::string_view(bytes, size)) {}

    Text(const Text& other) noexcept : data_(other.data_), size_(other.size_), offset_(other.offset_) {
        Retain();
    }
    Text(Text && other) noexcept : data_(other.data_), size_(other.size_), offset_(other.offset_) {
        other.Forget();
    }
    Text& operator=(const Text& other) noexcept {
        if (this == &other) {
            return *this;
        }
        other.Retain();
        Release();
        data_ = other.data_;
        size_ = other.size_;
        offset_ = other.offset_;
        return *this;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = other.data_;
            size_ = other.size_;
            offset_ = other.offset_;
            other.Forget();
        }
        return *this;
    }
    Text& operator=(std::string_view bytes) { return *this = Text(bytes); }
    Text& operator=(const std::string& bytes) { return *this = Text(bytes); }
    Text& operator=(const char* bytes) { return *this = Text(bytes); }
    ~Text() { Release(); }

    Text& assign(const char* bytes, std::size_t size) { return *this = Text(bytes, size); }

    [[nodiscard]] const char* data() const { return data_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] std::size_t length() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] const char* begin() const { return data_; }
    [[nodiscard]] const char* end() const { return data_ + size_; }
    [[nodiscard]] char operator[](std::size_t i) const { return data_[i]; }
    [[nodiscard]] char front() const { return data_[0]; }
    [[nodiscard]] char back() const { return data_[size_ - 1]; }

    [[nodiscard]] std::string_view view() const { return {data_, size_}; }
    operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
    [[nodiscard]] std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }  // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
    [[nodiscard]] std::size_t find(std::string_view s, std::size_t pos = 0) const {
        return view().find(s, pos);
    }
    [[nodiscard]] std::size_t find_first_of(std::string_view s, std::size_t pos = 0) const {
        return view().find_first_of(s, pos);
    }
    [[nodiscard]] bool starts_with(std::string_view s) const { return view().starts_with(s); }
    [[nodiscard]] bool ends_with(std::string_view s) const { return view().ends_with(s); }

  private:
    friend class TextArena;

    // The header of a block; the bytes follow it.
    struct Block {
        std::size_t refs;
    };
    static constexpr char kNoBytes[1] = {};

    // A text of `size` bytes at `data`, `offset` bytes into the bytes of a
    // block that already counts it.
    Text(const char* data, std::uint32_t size, std::uint32_t offset)
        : data_(data), size_(size), offset_(offset) {}

    [[nodiscard]] Block* OwnBlock() const {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the block is the text's own
        return reinterpret_cast<Block*>(const_cast<char*>(data_) - offset_ - sizeof(Block));
    }
    void Retain() const {
        if (size_ != 0) {
            ++OwnBlock()->refs;
        }
    }
    void Release() {
        if (size_ != 0 && --OwnBlock()->refs == 0) {
            FreeBlock(OwnBlock());
        }
    }
    void Forget() {
        data_ = kNoBytes;
        size_ = 0;
        offset_ = 0;
    }
    static void FreeBlock(Block * block);

    const char* data_ = kNoBytes;  // never null; non-empty texts hold a count of their block
    std::uint32_t size_ = 0;
    std::uint32_t offset_ = 0;  // bytes from the block's first byte to data_
};

static_assert(sizeof(Text) == 16 && alignof(Text) == 4);

inline bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
inline bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
inline bool operator==(const Text& a, const std::string& b) { return a.view() == std::string_view(b); }
inline bool operator==(const Text& a, const char* b) { return a.view() == std::string_view(b); }

inline std::string operator+(const std::string& a, const Text& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    return out.append(a).append(b.view());
}
inline std::string operator+(std::string&& a, const Text& b) { return std::move(a.append(b.view())); }
inline std::string operator+(const Text& a, const std::string& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    return out.append(a.view()).append(b);
}
inline std::string operator+(const char* a, const Text& b) { return std::string(a) + b; }
inline std::string operator+(const Text& a, const char* b) { return a + std::string(b); }
inline std::string operator+(char a, const Text& b) { return std::string(1, a) + b; }
inline std::string operator+(const Text& a, char b) { return a.str() + b; }
inline std::string operator+(const Text& a, const Text& b) { return a.str() + b; }

inline std::ostream& operator<<(std::ostream& out, const Text& text) { return out << text.view(); }

// Where a load puts the texts of one file: blocks of bytes filled one after
// the other, each text a view of its bytes that counts the block. A block
// lives as long as any text of it, the arena's own hold on its last block
// included; the arena itself is only needed while texts are placed.
class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena();

    // A text holding a copy of `bytes`.
    Text Place(std::string_view bytes) {
        if (bytes.empty()) {
            return {};
        }
        if (bytes.size() > capacity_ - used_) {
            if (!StartBlock(bytes.size())) {
                return Text(bytes);
            }
        }
        char* at = first_ + used_;
        std::char_traits<char>::copy(at, bytes.data(), bytes.size());
        const auto offset = static_cast<std::uint32_t>(used_);
        used_ += bytes.size();
        ++block_->refs;
        return {at, static_cast<std::uint32_t>(bytes.size()), offset};
    }

  private:
    // Starts a new block with room for `size` bytes; false when a text of
    // that size is better off in a block of its own.
    bool StartBlock(std::size_t size);
    void Drop();

    Text::Block* block_ = nullptr;
    char* first_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::size_t nextCapacity_ = std::size_t{16} << 10;
};

}  // namespace tomewise
