// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Renames, links, removal and folder sync on POSIX, with the system's own renames where it has them.
#include <fcntl.h>

#include "platform/file_names.h"
#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/system_part.h"
#include "platform/system_error.h"

namespace tomewise::platform {

namespace {

using posix::SystemCalls;

using posix::RenameKind;

int RenameAs(const std::filesystem::path& from, const std::filesystem::path& to, RenameKind kind) {
    return posix::RenameAsKind(from.c_str(), to.c_str(), kind) == 0 ? kNoError : LastError();
}

}  // namespace

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return SystemCalls().rename(from.c_str(), to.c_str()) == 0 ? kNoError : LastError();
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int error = RenameAs(from, to, RenameKind::NoReplace);
    if (error == kNoError || (error != kInvalid && error != kNotImplemented)) {
        return error;
    }
    // A file system without the no-replace rename: the folder is locked by
    // the one program that writes there, so a look first serves.
    struct stat status {};
    if (SystemCalls().lstat(to.c_str(), &status) == 0) {
        return kExists;
    }
    return Rename(from, to);
}

Replacement ReplaceKeepingDisplaced(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int error = RenameAs(from, to, RenameKind::Exchange);
    if (error == kNoError) {
        return {kNoError, true};
    }
    // A file system without the exchange, or nothing to exchange with.
    if (error != kInvalid && error != kNotImplemented && error != kNoEntry) {
        return {error, false};
    }
    return {Rename(from, to), false};
}

int ExchangeNames(const std::filesystem::path& a, const std::filesystem::path& b) {
    return RenameAs(a, b, RenameKind::Exchange);
}

int MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return SystemCalls().link(existing.c_str(), name.c_str()) == 0 ? kNoError : LastError();
}

bool HardLinksUnsupported(int error) {
    return error == kNotPermitted || error == kCrossDevice || error == kTooManyLinks ||
           error == kNotSupported;
}

int RemoveFile(const std::filesystem::path& path) {
    return SystemCalls().unlink(path.c_str()) == 0 ? kNoError : LastError();
}

int MakeDirectory(const std::filesystem::path& path) {
    return SystemCalls().mkdir(path.c_str(), 0777) == 0 ? kNoError : LastError();
}

int SyncDirectory(const std::filesystem::path& dir) {
    const int fd = SystemCalls().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return LastError();
    }
    File directory = NativeFile::Adopt(fd);
    // File systems that cannot sync a directory answer EINVAL; there is
    // nothing more to do on them.
    if (const int error = directory.Sync(); error != kNoError && error != kInvalid) {
        return error;
    }
    return directory.Close();
}

}  // namespace tomewise::platform
