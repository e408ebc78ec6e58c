// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The POSIX half's way into a `File`: the descriptor it holds, and errno mapped to the portable number.
#pragma once

// The POSIX half's way into a File: a File holds one descriptor.

#include <cerrno>

#include "platform/file.h"

namespace tomewise::platform {

struct File::State {
    int fd = -1;
};

struct NativeFile {
    // A File that owns `fd`; a closed one for a negative `fd`.
    static File Adopt(int fd) {
        if (fd < 0) {
            return File{};
        }
        return File{std::make_unique<File::State>(File::State{fd})};
    }
    // The descriptor of `file`, -1 when it is closed.
    static int Fd(const File& file) { return file.state_ ? file.state_->fd : -1; }
};

// The portable number (platform/system_error.h) of an errno value: its
// kind, or kSystemCodeBase + the value for one no kind covers.
int ErrorFromErrno(int error);

// The portable number of the last failed call.
inline int LastError() { return ErrorFromErrno(errno); }

}  // namespace tomewise::platform
