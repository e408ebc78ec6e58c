// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Standard output and error on Windows: binary mode, and UTF-8 shown in a console as characters.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/standard_streams.h"
#include "platform/win32/wide_text.h"

namespace tomewise::platform {

namespace {

// Characters handed to one WriteConsoleW: older consoles refuse very large
// writes.
constexpr std::size_t kConsoleChunk = 8192;

bool WriteToConsole(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), kConsoleChunk);
        // A pair of surrogates stays together.
        if (size < text.size() && size > 1 && IS_HIGH_SURROGATE(text[size - 1])) {
            --size;
        }
        DWORD written = 0;
        if (::WriteConsoleW(console, text.data(), static_cast<DWORD>(size), &written, nullptr) == 0 ||
            written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

void PrepareStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool WriteStandardStream(StandardStream stream, std::string_view text) {
    std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
    const HANDLE handle =
        ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) != 0) {
        if (const std::optional<std::wstring> wide = win32::WideFromUtf8(text)) {
            // What the C run time holds goes first, to keep the order.
            std::fflush(file);
            return WriteToConsole(handle, *wide);
        }
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fflush(file) == 0 && written && std::ferror(file) == 0;
}

}  // namespace tomewise::platform
