// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

// What both fuzz targets need: a failure that libFuzzer reports as a crash,
// and one scratch directory per fuzzing process, reused by every input and
// removed at exit.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tomewise::fuzz {

// Set by each target to its own name, for the failure messages.
extern const char* const kFuzzerName;

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", kFuzzerName, what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

const std::filesystem::path& ScratchDir();

inline void RemoveScratchDir() {
    std::error_code error;
    std::filesystem::remove_all(ScratchDir(), error);
}

// Memory-backed when the system has it, so the syncs of the save cost nothing.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(kFuzzerName) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create the scratch directory");
        std::atexit(RemoveScratchDir);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

}  // namespace tomewise::fuzz
