// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The sort's movers of records against a copy made slot by slot.

#include "ops/slot_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace tomewise {
namespace {

using Mover = void (*)(std::vector<cBook>&, std::vector<std::int32_t>&);

// Runs each mover over a set of permutations and compares every slot with a plainly copied result.
// An origin list says where books come from: origin[i] is the slot whose book must end in slot i.
// Permutations builds the lists, NumberedBooks makes distinguishable records, and the
// parameterised test joins them for each mover.
struct Permutation {
    const char* name;
    std::vector<std::int32_t> origin;  // slot 0 unused
};

// Every slot a book of its own, with a text of its own.
std::vector<cBook> NumberedBooks(std::size_t slots) {
    std::vector<cBook> books(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        books[i].ID = static_cast<std::int32_t>(i);
        books[i].AVTOR = "author " + std::to_string(i);
    }
    return books;
}

std::vector<Permutation> Permutations() {
    std::vector<Permutation> cases;
    // Gives n + 1 entries, each its own origin: n = 3 yields 0, 1, 2, 3. The cases below rearrange
    // from entry 1 on, so slot 0 stays put.
    auto identity = [](std::int32_t n) {
        std::vector<std::int32_t> origin(static_cast<std::size_t>(n) + 1);
        std::iota(origin.begin(), origin.end(), 0);
        return origin;
    };
    cases.push_back({"Identity", identity(40)});
    cases.push_back({"OneSlot", identity(1)});
    std::vector<std::int32_t> reversed = identity(101);
    // Origin 1 becomes 101 and origin 101 becomes 1: fifty swapped pairs, with slot 51 staying in
    // place.
    std::reverse(reversed.begin() + 1, reversed.end());
    cases.push_back({"ReversedPairs", reversed});
    // One cycle through every slot, far longer than the walks side by side.
    std::vector<std::int32_t> rotated = identity(1000);
    std::rotate(rotated.begin() + 1, rotated.begin() + 2, rotated.end());
    cases.push_back({"OneLongCycle", rotated});
    // More cycles than walks at once, of every length from 1 to 40.
    std::vector<std::int32_t> cycles(1, 0);
    // The start must advance by the old length before the length grows, or the cycles would leave
    // gaps. Length 2 starts at slot 2 and adds 3, 2; length 3 starts at slot 4 and adds 5, 6, 4.
    for (std::int32_t length = 1, start = 1; length <= 40; start += length, ++length) {
        for (std::int32_t k = 0; k < length; ++k) cycles.push_back(start + (k + 1) % length);
    }
    cases.push_back({"CyclesOfEveryLength", cycles});
    std::mt19937 random(31337);
    for (std::int32_t n : {17, 500, 5000}) {
        std::vector<std::int32_t> shuffled = identity(n);
        std::shuffle(shuffled.begin() + 1, shuffled.end(), random);
        cases.push_back({"Shuffled", shuffled});
    }
    return cases;
}

class SlotMovesTest : public ::testing::TestWithParam<Mover> {};

TEST_P(SlotMovesTest, EverySlotTakesTheBookOfItsOrigin) {
    for (const Permutation& permutation : Permutations()) {
        const std::size_t slots = permutation.origin.size();
        // One slot more than the origin list covers, as a spare after the last book. The
        // comparison below includes it and slot 0, so a mover that touches either fails.
        const std::vector<cBook> before = NumberedBooks(slots + 1);
        std::vector<cBook> expected = before;
        for (std::size_t i = 1; i < slots; ++i) {
            expected[i] = before[static_cast<std::size_t>(permutation.origin[i])];
        }
        std::vector<cBook> books = before;
        // The mover takes the list by non-const reference, so it gets its own copy.
        std::vector<std::int32_t> origin = permutation.origin;
        GetParam()(books, origin);
        for (std::size_t i = 0; i < books.size(); ++i) {
            ASSERT_EQ(books[i].ID, expected[i].ID) << permutation.name << " (" << slots << "), slot " << i;
            ASSERT_EQ(books[i].AVTOR, expected[i].AVTOR) << permutation.name << ", slot " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, SlotMovesTest, ::testing::Values(&MoveToSlots, &MoveToSlotsOneWalk),
                         [](const ::testing::TestParamInfo<Mover>& info) {
                             // Test names must be unique within the suite, so a third mover needs
                             // its own branch here, or it would also be called "OneWalk".
                             return info.param == &MoveToSlots ? "SixteenWalks" : "OneWalk";
                         });

}  // namespace
}  // namespace tomewise
