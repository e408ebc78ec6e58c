// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "app/thread_room.h"

#include <pthread.h>
#include <sys/mman.h>

#include <array>
#include <cstddef>

namespace tomewise {

namespace {

constexpr std::size_t kThreadStack = std::size_t{1} << 20;

void* DoNothing(void* /*unused*/) { return nullptr; }

}  // namespace

void UseSmallThreadStacks() {
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) {
        return;
    }
    if (::pthread_attr_setstacksize(&attributes, kThreadStack) == 0) {
        ::pthread_setattr_default_np(&attributes);
    }
    ::pthread_attr_destroy(&attributes);
}

bool ThreadsCanStart() {
    // Room for what making the window maps (fonts, the accessibility bridge
    // and its thread, the list's first rows), measured under ulimit -v: with
    // less, a thread or a glib allocation fails half-way.
    constexpr std::size_t kWindowRoom = std::size_t{24} << 20;
    void* room = ::mmap(nullptr, kWindowRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return false;
    }
    ::munmap(room, kWindowRoom);
    // Room for the threads Qt starts while the window is made, and one more.
    std::array<pthread_t, 3> threads{};
    std::size_t started = 0;
    for (pthread_t& thread : threads) {
        if (::pthread_create(&thread, nullptr, DoNothing, nullptr) != 0) {
            break;
        }
        ++started;
    }
    for (std::size_t i = 0; i < started; ++i) {
        ::pthread_join(threads[i], nullptr);
    }
    return started == threads.size();
}

}  // namespace tomewise
