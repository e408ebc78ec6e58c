// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Records moved into their new slots along the permutation's cycles: sixteen walks at once, or one.
#include "ops/slot_moves.h"

#include <array>
#include <utility>

#include "store/builtins.h"

namespace tomewise {

// The records lie far apart in memory and a cycle is a chain of dependent
// lookups, so one walk would wait on memory at every step. Instead up to
// kWalks walks go side by side, each from a slot of its own: a walk moves
// each record into the hole before it and ends at the first slot another
// walk (or itself) started from, taking the record that walk held aside.
// Every cycle with a start is then closed exactly once. A start is marked in
// `origin` by a negative number until its held record is placed, and each
// walk fetches its next record and lookup one step ahead.
void MoveToSlots(std::vector<cBook>& books, std::vector<std::int32_t>& origin) {
    constexpr int kWalks = 16;
    cBook* const book = books.data();
    std::int32_t* const from = origin.data();
    const auto size = static_cast<std::int32_t>(origin.size());
    struct Walk {
        std::int32_t hole;    // slot to fill next
        std::int32_t source;  // slot whose record goes there
    };
    std::array<Walk, kWalks> walks{};
    std::array<cBook, kWalks> held;
    auto fetch = [book, from](std::int32_t slot) {
        Prefetch(&from[slot]);
        Prefetch(&book[slot]);
        Prefetch(reinterpret_cast<const char*>(&book[slot]) + sizeof(cBook) - 1);
    };
    std::int32_t next = 1;
    for (;;) {
        int active = 0;
        for (; next < size && active < kWalks; ++next) {
            if (from[next] == next) {
                continue;
            }
            held[static_cast<std::size_t>(active)] = std::move(book[next]);
            walks[static_cast<std::size_t>(active)] = {next, from[next]};
            from[next] = -1 - active;
            fetch(walks[static_cast<std::size_t>(active)].source);
            ++active;
        }
        if (active == 0) {
            return;
        }
        while (active > 0) {
            for (int w = 0; w < active;) {
                Walk& walk = walks[static_cast<std::size_t>(w)];
                const std::int32_t source = walk.source;
                const std::int32_t after = from[source];
                // A walk's first hole is its start, whose mark stays until the
                // record held aside for it is placed.
                if (from[walk.hole] >= 0) {
                    from[walk.hole] = walk.hole;
                }
                if (after < 0) {
                    // The source started a walk: its record was held aside.
                    book[walk.hole] = std::move(held[static_cast<std::size_t>(-1 - after)]);
                    from[source] = source;
                    walk = walks[static_cast<std::size_t>(--active)];
                    continue;
                }
                book[walk.hole] = std::move(book[source]);
                walk = {source, after};
                fetch(after);
                ++w;
            }
        }
    }
}

void MoveToSlotsOneWalk(std::vector<cBook>& books, std::vector<std::int32_t>& origin) {
    const auto size = static_cast<std::int32_t>(origin.size());
    for (std::int32_t start = 1; start < size; ++start) {
        if (origin[static_cast<std::size_t>(start)] == start) {
            continue;
        }
        // Each record moves into the hole before it until the cycle comes
        // back to its start, which takes the record held aside.
        cBook held = std::move(books[static_cast<std::size_t>(start)]);
        std::int32_t hole = start;
        for (;;) {
            const std::int32_t source = origin[static_cast<std::size_t>(hole)];
            origin[static_cast<std::size_t>(hole)] = hole;
            if (source == start) {
                books[static_cast<std::size_t>(hole)] = std::move(held);
                break;
            }
            books[static_cast<std::size_t>(hole)] = std::move(books[static_cast<std::size_t>(source)]);
            hole = source;
        }
    }
}

}  // namespace tomewise
