// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <bit>
#include <cstdint>

// The compiler's extensions that the fast paths use, each with a plain
// fallback, so that the rest of the code names none of them.

// Defined where the x86-64 vector kernels are built; elsewhere only the
// portable code exists.
#if defined(__x86_64__) && defined(__GNUC__)
#define TOMEWISE_X86_KERNELS 1
// Builds one function for the named instruction sets ("avx2", "avx2,bmi").
#define TOMEWISE_TARGET(features) [[gnu::target(features)]]
#else
#define TOMEWISE_TARGET(features)
#endif

namespace tomewise {

// Asks for the cache line at `address` ahead of its use; only a hint.
inline void Prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The eight bytes of `word` in the opposite order.
inline std::uint64_t ByteSwap64(std::uint64_t word) {
#if defined(__GNUC__)
    return __builtin_bswap64(word);
#else
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = (swapped << 8) | (word & 0xFFU);
    return swapped;
#endif
}

// Eight bytes read as one number whose first byte is the lowest, on any
// byte order.
inline std::uint64_t LittleEndianWord(std::uint64_t loaded) {
    if constexpr (std::endian::native == std::endian::big) {
        return ByteSwap64(loaded);
    }
    return loaded;
}

// Keeps the compiler from reasoning about `value` at this point (so that it
// does not turn straight-line code into branches on it); costs nothing.
inline void HideFromOptimizer(std::uint64_t& value) {
#if defined(__GNUC__)
    asm("" : "+r"(value));
#else
    (void)value;
#endif
}

}  // namespace tomewise
