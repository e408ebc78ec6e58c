// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Standard output and error on POSIX: the bytes written and flushed unchanged.
#include <cstdio>

#include "platform/standard_streams.h"

namespace tomewise::platform {

// POSIX streams have no text mode: nothing to change.
void PrepareStandardStreams() {}

bool WriteStandardStream(StandardStream stream, std::string_view text) {
    std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fflush(file) == 0 && written && std::ferror(file) == 0;
}

}  // namespace tomewise::platform
