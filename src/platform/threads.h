// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The stack size of threads started later, and whether a number of threads can be started now.
#pragma once

#include <cstddef>

namespace tomewise::platform {

// Threads started from now on without a stack size of their own (Qt's,
// the accessibility bridge's) get `bytes` of stack; nothing where the
// system has no such default.
void SetDefaultThreadStackBytes(std::size_t bytes);

// Whether `count` threads can be started at once now; they end at once.
bool CanStartThreads(std::size_t count);

}  // namespace tomewise::platform
