// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Threads on Windows: no default stack to change, and the check that threads can be started.
#include <windows.h>

#include <vector>

#include "platform/threads.h"

namespace tomewise::platform {

namespace {

DWORD WINAPI DoNothing(LPVOID /*unused*/) { return 0; }

}  // namespace

// A Windows thread's stack is the program's (its PE header) unless the
// creator names one: there is no default to change.
void SetDefaultThreadStackBytes(std::size_t /*bytes*/) {}

bool CanStartThreads(std::size_t count) {
    std::vector<HANDLE> threads;
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const HANDLE thread = ::CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
        if (thread == nullptr) {
            break;
        }
        threads.push_back(thread);
    }
    for (const HANDLE thread : threads) {
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
    }
    return threads.size() == count;
}

}  // namespace tomewise::platform
