// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Small thread stacks, and the room checked for the window's address space and threads.
#include "app/thread_room.h"

#include <cstddef>

#include "platform/memory_blocks.h"
#include "platform/threads.h"

namespace tomewise {

namespace {

constexpr std::size_t kThreadStack = std::size_t{1} << 20;

}  // namespace

void UseSmallThreadStacks() { platform::SetDefaultThreadStackBytes(kThreadStack); }

bool ThreadsCanStart() {
    // Room for what making the window maps (fonts, the accessibility bridge
    // and its thread, the list's first rows), measured under ulimit -v: with
    // less, a thread or a glib allocation fails half-way.
    constexpr std::size_t kWindowRoom = std::size_t{24} << 20;
    if (!platform::AddressRoomAvailable(kWindowRoom)) {
        return false;
    }
    // Room for the threads Qt starts while the window is made, and one more.
    return platform::CanStartThreads(3);
}

}  // namespace tomewise
