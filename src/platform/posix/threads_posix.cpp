// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The default stack of new threads and the check that threads can be started, over pthreads.
#include <pthread.h>

#include <vector>

#include "platform/posix/system_part.h"
#include "platform/threads.h"

namespace tomewise::platform {

namespace {

void* DoNothing(void* /*unused*/) { return nullptr; }

}  // namespace

void SetDefaultThreadStackBytes(std::size_t bytes) {
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) {
        return;
    }
    if (::pthread_attr_setstacksize(&attributes, bytes) == 0) {
        posix::SetDefaultThreadAttributes(attributes);
    }
    ::pthread_attr_destroy(&attributes);
}

bool CanStartThreads(std::size_t count) {
    std::vector<pthread_t> threads(count);
    std::size_t started = 0;
    for (pthread_t& thread : threads) {
        if (::pthread_create(&thread, nullptr, DoNothing, nullptr) != 0) {
            break;
        }
        ++started;
    }
    // Only the first `started` ids were filled in, and joining them releases their stacks before
    // the answer. With count 4 and the third creation failing, started is 2: two are joined and
    // the result is false.
    for (std::size_t i = 0; i < started; ++i) {
        ::pthread_join(threads[i], nullptr);
    }
    return started == count;
}

}  // namespace tomewise::platform
