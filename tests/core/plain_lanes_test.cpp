// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The plain lanes that stand for the compiler's vector types where it has
// none give what g++'s own vectors give: one exchange step of the sort, lane
// by lane, on numbers that include the extremes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "store/builtins.h"

namespace tomewise {
namespace {

#if defined(__GNUC__)
// a > (b | bits), then the lower and the higher of each pair: what the
// sort's vector pass does to one vector of pairs.
template <typename Vector, typename T>
void ExchangeStep(const T* a, const T* b, T bits, T* low, T* high, T* later) {
    Vector va;
    Vector vb;
    std::memcpy(&va, a, sizeof va);
    std::memcpy(&vb, b, sizeof vb);
    const Vector mask = va > (vb | (Vector{} + bits));
    const Vector lo = (va & ~mask) | (vb & mask);
    const Vector hi = (vb & ~mask) | (va & mask);
    Vector any{};
    any |= mask;
    for (std::size_t i = 0; i < sizeof(Vector) / sizeof(T); ++i) {
        low[i] = lo[i];
        high[i] = hi[i];
        later[i] = any[i];
    }
}

template <typename Native, typename Plain, typename T>
void ExpectSameSteps() {
    constexpr std::size_t kLanes = sizeof(Native) / sizeof(T);
    static_assert(sizeof(Plain) == sizeof(Native));
    std::mt19937_64 random(7);
    const std::vector<T> special = {0, 1, -1, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    for (int round = 0; round < 2000; ++round) {
        T a[kLanes];
        T b[kLanes];
        for (std::size_t i = 0; i < kLanes; ++i) {
            a[i] = round % 3 == 0 ? special[random() % special.size()] : static_cast<T>(random());
            b[i] = round % 5 == 0 ? special[random() % special.size()] : static_cast<T>(random());
        }
        const T bits = static_cast<T>(round % 4 == 0 ? 0 : (T{1} << (random() % 20)) - 1);
        T nativeLow[kLanes], nativeHigh[kLanes], nativeLater[kLanes];
        T plainLow[kLanes], plainHigh[kLanes], plainLater[kLanes];
        ExchangeStep<Native>(a, b, bits, nativeLow, nativeHigh, nativeLater);
        ExchangeStep<Plain>(a, b, bits, plainLow, plainHigh, plainLater);
        for (std::size_t i = 0; i < kLanes; ++i) {
            ASSERT_EQ(plainLow[i], nativeLow[i]) << "round " << round << " lane " << i;
            ASSERT_EQ(plainHigh[i], nativeHigh[i]) << "round " << round << " lane " << i;
            ASSERT_EQ(plainLater[i], nativeLater[i]) << "round " << round << " lane " << i;
        }
    }
}

TEST(PlainLanesTest, GiveTheSameExchangeStepsAsTheCompilersVectors) {
    ExpectSameSteps<Int32x4, PlainLanes<std::int32_t, 4>, std::int32_t>();
    ExpectSameSteps<Int64x2, PlainLanes<std::int64_t, 2>, std::int64_t>();
    ExpectSameSteps<Int32x8, PlainLanes<std::int32_t, 8>, std::int32_t>();
    ExpectSameSteps<Int64x4, PlainLanes<std::int64_t, 4>, std::int64_t>();
}
#endif

}  // namespace
}  // namespace tomewise
