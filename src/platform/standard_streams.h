// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Standard output and error carrying the program's bytes unchanged, and UTF-8 text to a console.
#pragma once

#include <string_view>

namespace tomewise::platform {

enum class StandardStream { Output, Error };

// Makes standard output and standard error carry the program's bytes as they
// are: on Windows they leave text mode, which would turn the CSV's CR LF into
// CR CR LF. A tool calls it first thing in main.
void PrepareStandardStreams();

// Writes `text` to the stream and flushes it; false when not all of it got
// there. UTF-8 text shown in a Windows console goes in as characters
// (WriteConsoleW), so that Cyrillic reads right whatever the console's code
// page; everywhere else, and for bytes that are not UTF-8, the bytes go out
// unchanged.
bool WriteStandardStream(StandardStream stream, std::string_view text);

inline bool WriteStandardOutput(std::string_view text) {
    return WriteStandardStream(StandardStream::Output, text);
}
inline bool WriteStandardError(std::string_view text) {
    return WriteStandardStream(StandardStream::Error, text);
}

}  // namespace tomewise::platform

// The layers above name these as the program's own, without the layer.
namespace tomewise {
using platform::PrepareStandardStreams;
using platform::StandardStream;
using platform::WriteStandardError;
using platform::WriteStandardOutput;
using platform::WriteStandardStream;
}  // namespace tomewise
