// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What each POSIX system adds to the POSIX half: the calls POSIX itself does not have.
#pragma once

// The POSIX half is written to POSIX (and flock, which every system of the
// kind has). What it needs beyond that, each POSIX system gives in a part
// of its own (linux/ for Linux), one definition of each function below. A
// function a system has no call for keeps the portable meaning its comment
// names: a new POSIX system compiles with these and nothing else.

#include <pthread.h>
#include <sys/types.h>

#include <cstddef>

namespace tomewise::platform::posix {

// A rename that does more than rename(2).
enum class RenameKind {
    NoReplace,  // moves only when nothing stands under the new name (EEXIST otherwise)
    Exchange,   // swaps the two names in one step
};

// Renames `from` to `to` as `kind` says: 0, or -1 with errno. EINVAL or
// ENOSYS where the system or the file system has no such rename; the half
// falls back to what POSIX has then.
int RenameAsKind(const char* from, const char* to, RenameKind kind);

// A new file without a name, readable and writable, closed on exec: its
// descriptor, or -1 with errno.
int CreateMemoryFile(const char* label);

// Starts writing back [offset, offset + length) of `fd` now, without
// waiting for it; a hint, which may do nothing.
void StartWriteback(int fd, off_t offset, off_t length);

// Makes `attributes` the default of threads started without their own; may
// do nothing.
void SetDefaultThreadAttributes(const pthread_attr_t& attributes);

// Tunes the C library's allocator: blocks of a quarter megabyte and more are
// mapped on their own and given back when freed; may do nothing.
void TuneAllocator();

}  // namespace tomewise::platform::posix
