// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A tool's output file, written piece by piece and replaced atomically, with the permissions it should have.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_status.h"
#include "platform/standard_streams.h"
#include "platform/system_error.h"
#include "store/error.h"
#include "store/file_io.h"
#include "texts/error_text.h"
#include "texts/tool_text.h"

namespace tomewise {

// Makes a tool's bytes, handing them piece by piece to the function it is
// given; false as soon as that function refuses a piece.
using PieceProducer = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// A new output file gets the permissions the user's umask allows; a replaced
// one keeps its own.
inline platform::FileMode OutputFileMode(const std::filesystem::path& output) {
    if (platform::FileStatus status;
        platform::StatusOf(output, platform::Links::Follow, status) == platform::kNoError &&
        status.kind == platform::FileKind::Regular) {
        return status.permissions;
    }
    return 0666 & ~platform::CreationMask();
}

// The bytes into `output`, atomically: staged piece by piece beside it, then
// renamed over it; a failure leaves `output` as it was.
inline Expected<void> WriteOutputFile(const std::filesystem::path& output, const PieceProducer& produce) {
    Expected<StagedFile> staged =
        StagedFile::Begin(output, OutputFileMode(output), LinkTarget::CatalogueFile);
    if (!staged) {
        return staged.error();
    }
    std::optional<Error> failed;
    produce([&](std::string_view piece) {
        Expected<void> appended = staged.value().Append(piece);
        if (!appended) {
            failed = appended.error();
        }
        return appended.ok();
    });
    if (failed) {
        return *failed;
    }
    if (Expected<void> sealed = staged.value().Seal(); !sealed) {
        return sealed;
    }
    const Expected<Replaced> replaced = staged.value().Commit();
    if (!replaced) {
        return replaced.error();
    }
    return replaced.value().Durable();
}

// The bytes into `output`, or to the standard output without one; on a
// failure, what the user is told (Russian).
inline std::optional<std::string> WriteToolOutput(const std::optional<std::filesystem::path>& output,
                                                  const PieceProducer& produce) {
    if (output) {
        if (const Expected<void> written = WriteOutputFile(*output, produce); !written) {
            return kWriteFailedPrefix + DescribeError(written.error());
        }
        return std::nullopt;
    }
    if (!produce([](std::string_view piece) { return WriteStandardOutput(piece); })) {
        return std::string(kStandardOutputFailed);
    }
    return std::nullopt;
}

}  // namespace tomewise
