// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The catalogue's `Text`, the arena a load puts texts in, and the table that shares repeated texts.
//
// Its divisions, in order:
//   `BytePointer`: a pointer kept as eight bytes aligned to 4.
//   `Text`: one pointer to shared, counted bytes, its head, its blocks and their counts.
//   operators: texts compared, joined with strings and printed.
//   `TextArena`: the blocks one file's texts fill, growing as the arena fills.
//   `TextRepeats`: the table through which the repeated texts of a field share their bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "store/builtins.h"

namespace tomewise {

class TextArena;

// A pointer kept as eight bytes aligned to 4, so that a record of texts and
// 32-bit numbers needs no padding on any compiler. memcpy makes each read
// and write one plain load or store.
class BytePointer {
  public:
    explicit BytePointer(const char* pointer) { set(pointer); }
    [[nodiscard]] const char* get() const {
        const char* pointer = nullptr;
        std::memcpy(&pointer, raw_.data(), sizeof pointer);
        return pointer;
    }
    void set(const char* pointer) { std::memcpy(raw_.data(), &pointer, sizeof pointer); }

  private:
    alignas(4) std::array<unsigned char, sizeof(const char*)> raw_;
};
static_assert(sizeof(BytePointer) == 8 && alignof(BytePointer) == 4);

// A text of the catalogue: Windows-1251 bytes, a value like a string, but
// never changed in place: giving a text a new value replaces it whole, so a
// copy shares the bytes it came from and changing the copy never changes
// the original.
//
// A text is one pointer to its bytes. The byte just before them, the head,
// says where they live:
// - 0: nowhere, the empty text (its bytes are a shared static zero);
// - 1 .. 254: the text's size, and the bytes sit in a block of a TextArena,
//   where a load puts all the texts of one file side by side. Every arena
//   block starts at a multiple of kArenaAlign with its header, so the header
//   is found from the pointer alone;
// - 255: a block of the text's own (a text made from a string), whose header
//   just before the head holds the count and the size.
// The last text that refers to a block frees it, so a copy stays valid
// whatever happens to the catalogue it came from. The counts are plain
// integers: texts are not shared between threads.
//
// 8 bytes, aligned to 4, so that a record of texts and 32-bit numbers has
// no padding: the pointer is kept as bytes (see BytePointer).
class Text {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    Text() = default;
    explicit Text(std::string_view bytes);
    Text(const std::string& bytes) : Text(std::string_view(bytes)) {}  // NOLINT(google-explicit-constructor)
    Text(const char* bytes) : Text(std::string_view(bytes)) {}         // NOLINT(google-explicit-constructor)
    Text(const char* bytes, std::size_t size) : Text(std::string_view(bytes, size)) {}

    Text(const Text& other) noexcept : bytes_(other.bytes_) { Retain(); }
    Text(Text&& other) noexcept : bytes_(other.bytes_) { other.Forget(); }
    Text& operator=(const Text& other) noexcept {
        if (this == &other) {
            return *this;
        }
        other.Retain();
        Release();
        bytes_ = other.bytes_;
        return *this;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            Release();
            bytes_ = other.bytes_;
            other.Forget();
        }
        return *this;
    }
    Text& operator=(std::string_view bytes) { return *this = Text(bytes); }
    Text& operator=(const std::string& bytes) { return *this = Text(bytes); }
    Text& operator=(const char* bytes) { return *this = Text(bytes); }
    ~Text() { Release(); }

    Text& assign(const char* bytes, std::size_t size) { return *this = Text(bytes, size); }

    [[nodiscard]] const char* data() const { return bytes_.get(); }
    [[nodiscard]] std::size_t size() const {
        const unsigned head = Head();
        return head != kOwnHead ? head : OwnBlockOf()->size;
    }
    [[nodiscard]] std::size_t length() const { return size(); }
    [[nodiscard]] bool empty() const { return Head() == kEmptyHead; }
    [[nodiscard]] const char* begin() const { return bytes_.get(); }
    [[nodiscard]] const char* end() const { return bytes_.get() + size(); }
    [[nodiscard]] char operator[](std::size_t i) const { return bytes_.get()[i]; }
    [[nodiscard]] char front() const { return bytes_.get()[0]; }
    [[nodiscard]] char back() const { return bytes_.get()[size() - 1]; }

    [[nodiscard]] std::string_view view() const { return {bytes_.get(), size()}; }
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
    friend class TextRepeats;

    static constexpr unsigned kEmptyHead = 0;
    static constexpr unsigned kOwnHead = 255;
    // The longest text an arena holds; a longer one gets a block of its own.
    static constexpr std::size_t kLongestInArena = kOwnHead - 1;
    // Every arena block starts at a multiple of this, and none is larger:
    // a huge page. The same in every build, so that objects built with and
    // without the sanitizers agree on where a block starts.
    static constexpr std::size_t kArenaAlign = std::size_t{2} << 20;

    // The header of an arena block, at its first byte; the texts follow it.
    struct ArenaBlock {
        std::size_t refs;    // the texts of the block, and the arena while it fills it
        std::size_t mapped;  // bytes of the block
    };
    // The header of a text's own block, followed by the head and the bytes.
    struct OwnBlock {
        std::size_t refs;
        std::size_t size;
    };
    // The empty text's head and bytes.
    static constexpr char kNoBytes[2] = {};

    struct Adopt {};
    // The text whose bytes are at `bytes`, after their head, in a block that
    // already counts it.
    Text(const char* bytes, Adopt) : bytes_(bytes) {}

    [[nodiscard]] unsigned Head() const { return static_cast<unsigned char>(bytes_.get()[-1]); }
    [[nodiscard]] OwnBlock* OwnBlockOf() const {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the block is the text's own
        return reinterpret_cast<OwnBlock*>(const_cast<char*>(bytes_.get()) - 1 - sizeof(OwnBlock));
    }
    [[nodiscard]] ArenaBlock* ArenaBlockOf() const {
        const char* head = bytes_.get() - 1;
        const std::size_t intoBlock = reinterpret_cast<std::uintptr_t>(head) & (kArenaAlign - 1);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the block is the text's own
        return reinterpret_cast<ArenaBlock*>(const_cast<char*>(head - intoBlock));
    }
    // Whether the text refers to a block (and so holds a count of it): every
    // empty text points at the shared zero, and a pointer's value is known
    // where a text was just made empty, so the compiler drops the count's
    // path there instead of reading before the shared zero.
    [[nodiscard]] bool HoldsBlock() const { return bytes_.get() != kNoBytes + 1; }
    // The count of the text's block; only for a text that holds one.
    [[nodiscard]] std::size_t& Refs() const {
        return Head() == kOwnHead ? OwnBlockOf()->refs : ArenaBlockOf()->refs;
    }
    void Retain() const {
        if (HoldsBlock()) {
            ++Refs();
        }
    }
    void Release() {
        if (HoldsBlock() && --Refs() == 0) {
            FreeBlock();
        }
    }
    void Forget() { bytes_.set(kNoBytes + 1); }
    // Frees the block of a text whose count went to zero.
    void FreeBlock();

    BytePointer bytes_{kNoBytes + 1};  // never null; a text that is not empty holds a count of its block
};

static_assert(sizeof(Text) == 8 && alignof(Text) == 4);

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

// `bytes` rounded up to whole pages of `pageBytes` (4 KiB on most machines,
// 64 KiB on some): the size an arena block is mapped with, and what a trim
// keeps of it.
std::size_t ArenaBlockBytes(std::size_t bytes, std::size_t pageBytes);

// Where a load puts the texts of one file: blocks of bytes filled one after
// the other, each text its one-byte head and its bytes, counting the block.
// A block lives as long as any text of it, the arena's own hold on its last
// block included; the arena itself is only needed while texts are placed.
// Blocks grow from a few pages to kArenaAlign as the arena fills, so that a
// small file costs little, and what the last block did not use goes back to
// the system when the arena ends.
class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena();

    // Told that about `bytes` bytes of texts will come, an arena that would
    // grow past its largest blocks anyway starts with them.
    void Expect(std::size_t bytes) {
        if (block_ == nullptr && bytes >= 2 * Text::kArenaAlign) {
            nextSize_ = Text::kArenaAlign;
        }
    }

    // A text holding a copy of `bytes`.
    Text Place(std::string_view bytes) {
        const std::size_t size = bytes.size();
        if (size == 0) {
            return {};
        }
        if (size > Text::kLongestInArena) {
            return Text(bytes);
        }
        if (size >= static_cast<std::size_t>(end_ - next_)) {
            StartBlock();
        }
        char* at = next_ + 1;
        next_[0] = static_cast<char>(size);
        std::char_traits<char>::copy(at, bytes.data(), size);
        next_ = at + size;
        ++block_->refs;
        return {at, Text::Adopt{}};
    }

  private:
    void StartBlock();
    // Gives up the arena's hold on its block; `last` when no text follows,
    // so that the block's unused end can go back to the system.
    void Drop(bool last);

    Text::ArenaBlock* block_ = nullptr;
    char* next_ = nullptr;  // where the next head goes
    char* end_ = nullptr;   // the end of the block
    std::size_t nextSize_ = std::size_t{16} << 10;
};

// The texts of one field that one load placed, so that a text that comes
// again is given the bytes of its first occurrence instead of a copy of its
// own: in a real library most authors and titles come back. An open-
// addressing table of the texts met so far, each with a 32-bit hash of its
// bytes and size (never 0, the mark of a free slot).
//
// It watches whether it pays: unless one in kWorthEvery of the first
// kTrialTexts texts came again, the rest are placed as they come and the
// table is freed (a catalogue of ever new texts pays nothing but that
// trial), and the same is asked each time the table would grow. Once it
// holds kMostTexts texts it only finds those. Texts longer than an arena
// holds are never shared. Meant to live only while one file loads: it
// holds a count of every text in it.
class TextRepeats {
  public:
    static constexpr std::size_t kTrialTexts = 4096;
    static constexpr std::size_t kWorthEvery = 4;
    static constexpr std::size_t kMostTexts = std::size_t{1} << 19;

    TextRepeats() = default;
    // A table that shares nothing: every text is placed as it comes.
    struct NeverShare {};
    explicit TextRepeats(NeverShare /*unused*/) : sharing_(false), filing_(false) {}
    TextRepeats(const TextRepeats&) = delete;
    TextRepeats& operator=(const TextRepeats&) = delete;
    ~TextRepeats();

    // A text holding `bytes`: one placed through this table before, or a new
    // one placed in `arena`.
    Text Place(std::string_view bytes, TextArena& arena) { return Place(bytes, Look(bytes), arena); }

    // The same in two steps, so that the table's memory of several texts can
    // be fetched at once: Look gives the text's hash (0 for a text that is
    // not shared) and asks for the slot it starts at; Place places it.
    [[nodiscard]] std::uint32_t Look(std::string_view bytes) const;
    Text Place(std::string_view bytes, std::uint32_t hash, TextArena& arena);

    // A text to place and where it goes.
    struct Wanted {
        std::string_view bytes;
        Text* into;
    };
    static constexpr std::size_t kMostAtOnce = 64;
    // Places at most kMostAtOnce texts as Place would one after the other,
    // but asks for the memory of all their slots, then of all the texts
    // they may repeat, before it reads any: the table is read at random, and
    // the fetches overlap instead of waiting one after the other.
    void PlaceAll(const Wanted* wanted, std::size_t count, TextArena& arena);

    // How many texts were given the bytes of an earlier one.
    [[nodiscard]] std::size_t SharedCount() const { return shared_; }
    // False once the table gave up: the texts are then placed as they come.
    [[nodiscard]] bool Sharing() const { return sharing_; }

    // The hash a text is filed under; any 32-bit value but 0.
    static std::uint32_t Hash(std::string_view bytes) {
        constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
        const char* at = bytes.data();
        const std::size_t size = bytes.size();
        std::uint64_t mixed = (size + 1) * kOdd;
        if (size >= 8) {
            // Whole words, the last one ending at the last byte.
            const char* const last = at + size - 8;
            for (; at < last; at += 8) {
                mixed = (mixed ^ Load<std::uint64_t>(at)) * kOdd;
            }
            mixed = (mixed ^ Load<std::uint64_t>(last)) * kOdd;
        } else if (size >= 4) {
            const std::uint64_t first = Load<std::uint32_t>(at);
            const std::uint64_t last = Load<std::uint32_t>(at + size - 4);
            mixed = (mixed ^ (first | last << 32)) * kOdd;
        } else if (size > 0) {
            const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(at[i])}; };
            mixed = (mixed ^ (byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16)) * kOdd;
        }
        mixed ^= mixed >> 31;
        mixed *= 0xBF58476D1CE4E5B9ULL;
        mixed ^= mixed >> 29;
        return static_cast<std::uint32_t>(mixed >> 32) | 1U;
    }

  private:
    struct Slot {
        Text text;
        std::uint32_t hash = 0;  // 0: the slot is free
    };

    template <typename Word>
    static Word Load(const char* at) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    [[nodiscard]] std::size_t HomeOf(std::uint32_t hash) const { return (hash >> 1) & (capacity_ - 1); }
    // Whether sharing still pays, once the trial is over or the table is full.
    void Reconsider();
    void Grow();
    void GiveUp();

    // Slots of a large table start on a huge page, which the system is
    // asked to use: the table is read at random.
    static Slot* NewSlots(std::size_t capacity);
    static void DeleteSlots(Slot* slots, std::size_t capacity);

    Slot* slots_ = nullptr;
    std::size_t capacity_ = 0;  // slots, a power of two
    std::size_t held_ = 0;      // texts in the table
    std::size_t placed_ = 0;    // texts placed through it while sharing
    std::size_t shared_ = 0;
    bool sharing_ = true;
    bool filing_ = true;  // new texts still go into the table
};

inline std::uint32_t TextRepeats::Look(std::string_view bytes) const {
    if (!sharing_ || bytes.empty() || bytes.size() > Text::kLongestInArena) {
        return 0;
    }
    const std::uint32_t hash = Hash(bytes);
    if (slots_ != nullptr) {
        Prefetch(&slots_[HomeOf(hash)]);
    }
    return hash;
}

inline Text TextRepeats::Place(std::string_view bytes, std::uint32_t hash, TextArena& arena) {
    if (hash == 0 || !sharing_) {
        return arena.Place(bytes);
    }
    if (slots_ == nullptr) {
        Grow();
    }
    ++placed_;
    for (std::size_t at = HomeOf(hash);; at = (at + 1) & (capacity_ - 1)) {
        Slot& slot = slots_[at];
        if (slot.hash == hash && slot.text.Head() == bytes.size() &&
            std::memcmp(slot.text.data(), bytes.data(), bytes.size()) == 0) {
            ++shared_;
            Text found = slot.text;
            if (placed_ == kTrialTexts) {
                Reconsider();
            }
            return found;
        }
        if (slot.hash == 0) {
            Text placed = arena.Place(bytes);
            if (filing_) {
                slot.text = placed;
                slot.hash = hash;
                ++held_;
                if (2 * held_ > capacity_) {
                    Reconsider();
                    return placed;
                }
            }
            if (placed_ == kTrialTexts) {
                Reconsider();
            }
            return placed;
        }
    }
}

}  // namespace tomewise
