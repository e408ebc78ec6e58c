// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The compiler's extensions the fast paths use (targets, hints, prefetch, byte swaps), with fallbacks.
#pragma once

#include <bit>
#include <cstddef>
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

// Function attributes, hints only: the code means the same without them.
#if defined(__GNUC__)
#define TOMEWISE_ALWAYS_INLINE [[gnu::always_inline]] inline
#define TOMEWISE_NOINLINE [[gnu::noinline]]
#define TOMEWISE_COLD [[gnu::noinline, gnu::cold]]
#define TOMEWISE_FLATTEN [[gnu::flatten]]
#else
#define TOMEWISE_ALWAYS_INLINE inline
#define TOMEWISE_NOINLINE
#define TOMEWISE_COLD
#define TOMEWISE_FLATTEN
#endif

namespace tomewise {

// `Lanes` numbers of type T side by side, with the operators of the
// compiler's vector types: + of one number adds it to every lane, a
// comparison gives all ones (-1) in the lanes where it holds and 0 elsewhere,
// & | ~ work lane by lane, [] reads a lane. The plain form for compilers
// without vector types; g++ and clang use their own (Int32x4 ... below).
template <typename T, std::size_t Lanes>
struct PlainLanes {
    T lane[Lanes];  // NOLINT(modernize-avoid-c-arrays): laid out as the vector it stands for

    friend PlainLanes operator+(PlainLanes v, T n) {
        for (T& x : v.lane) x = static_cast<T>(x + n);
        return v;
    }
    friend PlainLanes operator>(const PlainLanes& a, const PlainLanes& b) {
        PlainLanes r{};
        for (std::size_t i = 0; i < Lanes; ++i) r.lane[i] = a.lane[i] > b.lane[i] ? T(-1) : T(0);
        return r;
    }
    friend PlainLanes operator&(PlainLanes a, const PlainLanes& b) {
        for (std::size_t i = 0; i < Lanes; ++i) a.lane[i] &= b.lane[i];
        return a;
    }
    friend PlainLanes operator|(PlainLanes a, const PlainLanes& b) {
        for (std::size_t i = 0; i < Lanes; ++i) a.lane[i] |= b.lane[i];
        return a;
    }
    friend PlainLanes operator~(PlainLanes a) {
        for (T& x : a.lane) x = static_cast<T>(~x);
        return a;
    }
    PlainLanes& operator|=(const PlainLanes& b) { return *this = *this | b; }
    T operator[](std::size_t i) const { return lane[i]; }
};

// Vectors of 16 and 32 bytes of 32- and 64-bit numbers.
#if defined(__GNUC__)
using Int32x4 = std::int32_t __attribute__((vector_size(16)));
using Int64x2 = std::int64_t __attribute__((vector_size(16)));
using Int32x8 = std::int32_t __attribute__((vector_size(32)));
using Int64x4 = std::int64_t __attribute__((vector_size(32)));
#else
using Int32x4 = PlainLanes<std::int32_t, 4>;
using Int64x2 = PlainLanes<std::int64_t, 2>;
using Int32x8 = PlainLanes<std::int32_t, 8>;
using Int64x4 = PlainLanes<std::int64_t, 4>;
#endif

#if defined(TOMEWISE_X86_KERNELS)
// Whether this processor runs AVX2 and BMI1 instructions; asked of the
// processor itself.
inline bool ProcessorHasAvx2AndBmi() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}
#endif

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
