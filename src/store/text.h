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
    // Every arena block starts at a multiple of this, and none is larger,
    // so that a text finds its block's header from its own address. The
    // same in every build, so that objects built with and without the
    // sanitizers agree on where a block starts.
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
    // Release for a text known to be in an arena: its head, which need not
    // be in a cache, is not read.
    void ReleaseFromArena() {
        if (--ArenaBlockOf()->refs == 0) {
            FreeBlock();
        }
        Forget();
    }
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
// It watches whether it pays, all through the load: about one text in
// kWatchEvery, chosen by its bytes so that a text is watched every time or
// never, is remembered by its hash alone, in a small set of its own,
// whatever the table does. After every kWindowTexts texts
// the share of the watched ones that came before decides: below one in
// kStopEvery the table is freed and the texts are placed as they come; from
// one in kWorthEvery on a new table is started. So a catalogue of ever new
// texts pays for the hashes and the small set, and one whose repeats come
// late (a catalogue in no order) starts sharing when they come. Once the
// table holds kMostTexts texts it only finds those. Texts longer than an
// arena holds are never shared. Meant to live only while one file loads: it
// holds a count of every text in it.
class TextRepeats {
  public:
    static constexpr std::size_t kWindowTexts = 4096;
    static constexpr unsigned kWatchBits = 4;
    static constexpr std::size_t kWatchEvery = std::size_t{1} << kWatchBits;
    static constexpr std::size_t kWorthEvery = 4;
    static constexpr std::size_t kStopEvery = 8;
    static constexpr std::size_t kMostTexts = std::size_t{1} << 19;

    TextRepeats() = default;
    // A table that shares nothing: every text is placed as it comes.
    struct NeverShare {};
    explicit TextRepeats(NeverShare /*unused*/) : watching_(false), sharing_(false), filing_(false) {}
    TextRepeats(const TextRepeats&) = delete;
    TextRepeats& operator=(const TextRepeats&) = delete;
    ~TextRepeats();

    // A text holding `bytes`: one placed through this table before, or a new
    // one placed in `arena`.
    Text Place(std::string_view bytes, TextArena& arena) { return Place(bytes, Look(bytes), arena); }

    // The same in steps, so that the table's memory of several texts can be
    // fetched at once: Look gives the text's hash (0 for a text that is
    // never shared) and asks for the slot it starts at; Seek asks for the
    // bytes of the text in the table it may repeat; Place places it. The
    // table may change between the steps: Look and Seek only fetch.
    [[nodiscard]] std::uint32_t Look(std::string_view bytes) const;
    void Seek(std::uint32_t hash) const;
    Text Place(std::string_view bytes, std::uint32_t hash, TextArena& arena);

    // How many texts were given the bytes of an earlier one.
    [[nodiscard]] std::size_t SharedCount() const { return shared_; }
    // Whether texts go through the table now; it may start again later.
    [[nodiscard]] bool Sharing() const { return sharing_; }
    // Whether the table watches the texts at all (false for NeverShare).
    [[nodiscard]] bool Watching() const { return watching_; }

    // The hash a text is filed under; any 32-bit value but 0. Two chains
    // of multiplications, one for each half of every 16 bytes, run side by
    // side.
    static std::uint32_t Hash(std::string_view bytes) {
        constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
        constexpr std::uint64_t kOtherOdd = 0xC2B2AE3D27D4EB4FULL;
        const char* at = bytes.data();
        const std::size_t size = bytes.size();
        std::uint64_t mixed = (size + 1) * kOdd;
        std::uint64_t other = kOtherOdd;
        if (size >= 16) {
            // Whole pairs of words, the last pair ending at the last byte.
            const char* const last = at + size - 16;
            for (; at < last; at += 16) {
                mixed = (mixed ^ Load<std::uint64_t>(at)) * kOdd;
                other = (other ^ Load<std::uint64_t>(at + 8)) * kOtherOdd;
            }
            mixed = (mixed ^ Load<std::uint64_t>(last)) * kOdd;
            other = (other ^ Load<std::uint64_t>(last + 8)) * kOtherOdd;
        } else if (size >= 8) {
            mixed = (mixed ^ Load<std::uint64_t>(at)) * kOdd;
            other = (other ^ Load<std::uint64_t>(at + size - 8)) * kOtherOdd;
        } else if (size >= 4) {
            const std::uint64_t first = Load<std::uint32_t>(at);
            const std::uint64_t last = Load<std::uint32_t>(at + size - 4);
            mixed = (mixed ^ (first | last << 32)) * kOdd;
        } else if (size > 0) {
            const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(at[i])}; };
            mixed = (mixed ^ (byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16)) * kOdd;
        }
        mixed ^= other ^ (other >> 32);
        mixed ^= mixed >> 31;
        mixed *= 0xBF58476D1CE4E5B9ULL;
        mixed ^= mixed >> 29;
        return static_cast<std::uint32_t>(mixed >> 32) | 1U;
    }

    // Whether `a` and `b`, both `size` bytes, are the same: words compared
    // in place, never a byte past either end.
    static bool SameBytes(const char* a, const char* b, std::size_t size) {
        if (size >= 8) {
            const std::size_t last = size - 8;
            for (std::size_t at = 0; at < last; at += 8) {
                if (Load<std::uint64_t>(a + at) != Load<std::uint64_t>(b + at)) {
                    return false;
                }
            }
            return Load<std::uint64_t>(a + last) == Load<std::uint64_t>(b + last);
        }
        if (size >= 4) {
            return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
                   Load<std::uint32_t>(a + size - 4) == Load<std::uint32_t>(b + size - 4);
        }
        for (std::size_t at = 0; at < size; ++at) {
            if (a[at] != b[at]) {
                return false;
            }
        }
        return true;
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
    // What Look gives while the table is not in use: a text to place, whose
    // hash is taken only if needed. Never a hash (those are odd).
    static constexpr std::uint32_t kNotHashed = 2;
    // Whether a text is one of those watched: a cheap key of its size and
    // its first and last words decides, so that the same text is always
    // watched or never, at a cost every text can pay.
    static bool IsWatched(std::string_view bytes);
    // Notes a watched text: whether it came before.
    void NoteWatched(std::uint32_t hash);
    // At the end of a window, whether to share.
    void Decide();
    Text PlaceShared(std::string_view bytes, std::uint32_t hash, TextArena& arena);
    void GrowWatched();
    void Grow();
    void StopSharing();

    // Slots start on a cache line.
    static constexpr std::size_t kSlotsAlign = 64;
    static Slot* NewSlots(std::size_t capacity);
    static void DeleteSlots(Slot* slots, std::size_t capacity);

    Slot* slots_ = nullptr;
    std::size_t capacity_ = 0;  // slots, a power of two
    std::size_t held_ = 0;      // texts in the table
    std::size_t shared_ = 0;

    // The hashes of the watched texts met so far, 0 for a free place.
    std::unique_ptr<std::uint32_t[]> watched_;
    std::size_t watchedCapacity_ = 0;  // a power of two
    std::size_t watchedHeld_ = 0;
    // This window's texts, its watched ones and how many of those came before.
    std::size_t windowTexts_ = 0;
    std::size_t windowWatched_ = 0;
    std::size_t windowAgain_ = 0;

    bool watching_ = true;
    bool sharing_ = true;
    bool filing_ = true;  // new texts still go into the table
};

inline std::uint32_t TextRepeats::Look(std::string_view bytes) const {
    if (!watching_ || bytes.empty() || bytes.size() > Text::kLongestInArena) {
        return 0;
    }
    if (!sharing_) {
        return kNotHashed;
    }
    const std::uint32_t hash = Hash(bytes);
    if (slots_ != nullptr) {
        Prefetch(&slots_[HomeOf(hash)]);
    }
    return hash;
}

inline void TextRepeats::Seek(std::uint32_t hash) const {
    if (hash == 0 || hash == kNotHashed || slots_ == nullptr) {
        return;
    }
    for (std::size_t at = HomeOf(hash);; at = (at + 1) & (capacity_ - 1)) {
        const Slot& slot = slots_[at];
        if (slot.hash == hash) {
            Prefetch(slot.text.data() - 1);
            return;
        }
        if (slot.hash == 0) {
            return;
        }
    }
}

inline Text TextRepeats::Place(std::string_view bytes, std::uint32_t hash, TextArena& arena) {
    if (hash == 0) {
        return arena.Place(bytes);
    }
    if (IsWatched(bytes)) {
        if (hash == kNotHashed) {
            hash = Hash(bytes);
        }
        NoteWatched(hash);
    }
    if (++windowTexts_ == kWindowTexts) {
        Decide();
    }
    if (!sharing_) {
        return arena.Place(bytes);
    }
    return PlaceShared(bytes, hash == kNotHashed ? Hash(bytes) : hash, arena);
}

inline Text TextRepeats::PlaceShared(std::string_view bytes, std::uint32_t hash, TextArena& arena) {
    if (slots_ == nullptr) {
        Grow();
    }
    for (std::size_t at = HomeOf(hash);; at = (at + 1) & (capacity_ - 1)) {
        Slot& slot = slots_[at];
        if (slot.hash == hash && slot.text.Head() == bytes.size() &&
            SameBytes(slot.text.data(), bytes.data(), bytes.size())) {
            ++shared_;
            return slot.text;
        }
        if (slot.hash == 0) {
            Text placed = arena.Place(bytes);
            if (filing_) {
                slot.text = placed;
                slot.hash = hash;
                ++held_;
                if (4 * held_ > 3 * capacity_) {
                    if (held_ >= kMostTexts) {
                        filing_ = false;
                    } else {
                        Grow();
                    }
                }
            }
            return placed;
        }
    }
}

inline bool TextRepeats::IsWatched(std::string_view bytes) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
    const char* const at = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t key = (size + 1) * kOdd;
    if (size >= 8) {
        key = (key ^ Load<std::uint64_t>(at)) * kOdd;
        key = (key ^ Load<std::uint64_t>(at + size - 8)) * kOdd;
    } else {
        key = (key ^ Hash(bytes)) * kOdd;
    }
    key ^= key >> 29;
    key *= 0xBF58476D1CE4E5B9ULL;
    return (key >> (64 - kWatchBits)) == 0;
}

}  // namespace tomewise
