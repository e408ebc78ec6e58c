// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Stacks of 1 MiB for the process's threads, and whether there is room to make the window.
#pragma once

namespace tomewise {

// The threads of the process (Qt's window-system reader and the D-Bus
// thread of the accessibility bridge) get stacks of 1 MiB instead of the
// 8 MiB that the stack limit usually gives each: under a low address-space
// limit (ulimit -v) they still fit.
void UseSmallThreadStacks();

// Whether there is room left to make the window: address space for what it
// maps and for its threads. Qt waits for ever for a D-Bus thread that could
// not be started (and ignores SIGTERM meanwhile), so the window is not made
// without this room.
bool ThreadsCanStart();

}  // namespace tomewise
