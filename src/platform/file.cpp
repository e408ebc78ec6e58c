// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A `File`'s moves, close and end, the same on every system over its half's Release.
#include "platform/file.h"

#include <utility>

#include "platform/system_error.h"

namespace tomewise::platform {

File::File() noexcept = default;
File::File(std::unique_ptr<State> state) noexcept : state_(state.release()) {}
File::File(File&& other) noexcept = default;

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        state_ = std::move(other.state_);
    }
    return *this;
}

File::~File() { Close(); }

int File::Close() {
    if (!state_) {
        return kNoError;
    }
    return Release(state_.release());
}

}  // namespace tomewise::platform
