// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include <windows.h>

#include <array>
#include <cstddef>

#include "platform/thread_room.h"

namespace tomewise::platform {

namespace {

DWORD WINAPI DoNothing(LPVOID /*unused*/) { return 0; }

}  // namespace

void UseSmallThreadStacks() {}

bool ThreadsCanStart() {
    // The same room as on POSIX: address space for what making the window
    // maps, and the threads Qt starts while it is made, and one more.
    constexpr std::size_t kWindowRoom = std::size_t{24} << 20;
    void* room = ::VirtualAlloc(nullptr, kWindowRoom, MEM_RESERVE, PAGE_NOACCESS);
    if (room == nullptr) {
        return false;
    }
    ::VirtualFree(room, 0, MEM_RELEASE);
    std::array<HANDLE, 3> threads{};
    std::size_t started = 0;
    for (HANDLE& thread : threads) {
        thread = ::CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
        if (thread == nullptr) {
            break;
        }
        ++started;
    }
    for (std::size_t i = 0; i < started; ++i) {
        ::WaitForSingleObject(threads[i], INFINITE);
        ::CloseHandle(threads[i]);
    }
    return started == threads.size();
}

}  // namespace tomewise::platform
