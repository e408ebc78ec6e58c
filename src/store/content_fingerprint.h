// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A 64-bit fingerprint of a file's bytes, made as they are read or written,
// that tells whether a file touched by another program (a new time, the same
// size) still holds the bytes this run knows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tomewise {

// Fed the bytes of one file in any pieces, it gives the same value as when
// fed them whole; the value depends on every byte and on its place. Not a
// defence against someone who crafts a collision: it tells an editor's or a
// sync client's change from a bare touch. Values are compared within one
// run on one machine only (words are read in the machine's byte order).
//
// Each 64-byte stripe is taken as eight words, each mixed into its own lane
// by an add, an exclusive or and a rotation of the lane; the value mixes the
// lanes and the length. Plain loops over the lanes that the compiler turns
// into vector code, so that the fingerprint costs the load and the save
// little beside their own work.
class ContentFingerprint {
  public:
    void Feed(std::string_view bytes) {
        if (bytes.empty()) {
            return;
        }
        const char* at = bytes.data();
        std::size_t size = bytes.size();
        total_ += size;
        if (pendingSize_ > 0) {
            const std::size_t taken = size < kStripe - pendingSize_ ? size : kStripe - pendingSize_;
            std::memcpy(pending_ + pendingSize_, at, taken);
            pendingSize_ += taken;
            at += taken;
            size -= taken;
            if (pendingSize_ < kStripe) {
                return;
            }
            Stripes(lanes_, pending_, 1);
            pendingSize_ = 0;
        }
        const std::size_t whole = size / kStripe;
        Stripes(lanes_, at, whole);
        at += whole * kStripe;
        size -= whole * kStripe;
        if (size > 0) {
            std::memcpy(pending_, at, size);
        }
        pendingSize_ = size;
    }

    [[nodiscard]] std::uint64_t Value() const {
        std::uint64_t lanes[kLanes];
        std::memcpy(lanes, lanes_, sizeof lanes);
        // The last bytes, padded with zeros; the length tells the padding
        // from bytes that are zero.
        char last[kStripe] = {};
        std::memcpy(last, pending_, pendingSize_);
        Stripes(lanes, last, 1);
        std::uint64_t value = total_ * kPrime1;
        for (std::size_t i = 0; i < kLanes; ++i) {
            value = (value ^ Mix(lanes[i] + kKeys[i])) * kPrime2 + kPrime3;
        }
        return Mix(value);
    }

  private:
    static constexpr std::size_t kLanes = 8;
    static constexpr std::size_t kStripe = kLanes * sizeof(std::uint64_t);
    static constexpr int kRotation = 13;
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
    static constexpr std::uint64_t kKeys[kLanes] = {
        0xB8FE6C3923A44BBEULL, 0x7C01812CF721AD1CULL, 0xDED46DE9839097DBULL, 0x7240A4A4B7B3671FULL,
        0xCB79E64EB85FE5C2ULL, 0x3F2AF5ACF0D9E2E5ULL, 0x81F4A1D92A77B0C8ULL, 0x5C4D26E51AD3E9F3ULL,
    };

    // The lanes are worked on in a local copy: the bytes, read as chars,
    // could otherwise alias them and keep every step in memory.
    static void Stripes(std::uint64_t* lanes, const char* bytes, std::size_t count) {
        std::uint64_t mixed[kLanes];
        std::memcpy(mixed, lanes, sizeof mixed);
        for (std::size_t stripe = 0; stripe < count; ++stripe) {
            std::uint64_t words[kLanes];
            std::memcpy(words, bytes + stripe * kStripe, sizeof words);
            for (std::size_t i = 0; i < kLanes; ++i) {
                mixed[i] = (mixed[i] ^ words[i]) + ((mixed[i] << kRotation) | (mixed[i] >> (64 - kRotation)));
            }
        }
        std::memcpy(lanes, mixed, sizeof mixed);
    }

    static std::uint64_t Mix(std::uint64_t value) {
        value ^= value >> 33;
        value *= kPrime2;
        value ^= value >> 29;
        value *= kPrime3;
        value ^= value >> 32;
        return value;
    }

    std::uint64_t lanes_[kLanes] = {kPrime1,  kPrime2,  kPrime3,  kKeys[0],
                                    kKeys[1], kKeys[2], kKeys[3], kKeys[4]};
    char pending_[kStripe] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace tomewise
