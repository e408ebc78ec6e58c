// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// An open file of the platform layer: reads, whole writes, truncation, permissions, sync and status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/file_status.h"

namespace tomewise::platform {

// The answer of one read: how many bytes came (0 at the end), or why none.
struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;
};

// An open file, closed when it goes unless closed before. What it holds is
// each half's own (a descriptor, a handle, or bytes in memory).
class File {
  public:
    File() noexcept;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    [[nodiscard]] bool IsOpen() const { return state_ != nullptr; }

    // Closes now: kNoError or why the close failed (some file systems
    // report a failed write only there).
    int Close();

    // Reads up to `size` bytes into `into`; an interrupted read is retried.
    ReadResult Read(char* into, std::size_t size);

    // Writes the whole of `bytes` at the current position, or from `offset`
    // on; an interrupted write is retried, and one that makes no progress
    // counts as a full disk.
    int WriteAll(std::string_view bytes);
    int WriteAllAt(std::string_view bytes, std::int64_t offset);

    // Cuts or extends the file to `size` bytes.
    int Truncate(std::int64_t size);

    // Gives the file the permission bits `mode`.
    int SetPermissions(FileMode mode);

    // Makes what was written durable (fsync, FlushFileBuffers).
    int Sync();

    // Hints, never failing: start writing back `length` bytes from
    // `offset`, so that a later Sync waits for less; and the file will be
    // read from start to end.
    void StartWriteback(std::int64_t offset, std::int64_t length);
    void AdviseSequentialReading();

    // What the open file is (fstat).
    int Status(FileStatus& status) const;

    // What each half keeps for an open file, and its way in.
    struct State;
    friend struct NativeFile;

  private:
    // Each half's own: gives what `state` holds back to the system and frees
    // it, with kNoError or why the close failed. The moves, the close and the
    // end of a File are written once (file.cpp) over it.
    static int Release(State* state);
    struct Releaser {
        void operator()(State* state) const noexcept { static_cast<void>(Release(state)); }
    };

    explicit File(std::unique_ptr<State> state) noexcept;
    std::unique_ptr<State, Releaser> state_;
};

// Opens the existing file `path` for reading without ever waiting: a FIFO
// does not wait for a writer. With Links::DoNotFollow a symbolic link under
// the name is refused (kTooManySymbolicLinks) and never opened.
int OpenForReading(const std::filesystem::path& path, Links links, File& file);

// Opens the existing file `path` (links followed) for writing in place,
// without waiting, creating or cutting it.
int OpenForWriting(const std::filesystem::path& path, File& file);

}  // namespace tomewise::platform
