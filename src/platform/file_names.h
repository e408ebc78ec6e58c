// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Names of files in a folder: renames with and without replacing, hard links, removal and folder sync.
#pragma once

#include <filesystem>

namespace tomewise::platform {

// Names of files in a folder: moving, linking, removing, making, and making
// the changes durable. Each returns kNoError or the reason it failed.

// Moves `from` to `to`, replacing a file there in one step.
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `from` to `to` only when nothing is there (kExists otherwise). Where
// the file system has no such rename, a look comes first: the folder lock
// keeps other saves of Tomewise out between the look and the move.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `from` in place of `to` in one step. Where the system can swap two
// names, it does (`exchanged`): the displaced file is then under `from`,
// where it can be looked at before it goes. Where it cannot, or nothing is
// under `to`, `from` is renamed over `to`.
struct Replacement {
    int error = 0;
    bool exchanged = false;
};
Replacement ReplaceKeepingDisplaced(const std::filesystem::path& from, const std::filesystem::path& to);

// Swaps the names of two files in one step; an error where the system
// cannot.
int ExchangeNames(const std::filesystem::path& a, const std::filesystem::path& b);

// Gives the file `existing` the second name `name`; never replaces a file
// there (kExists).
int MakeHardLink(const std::filesystem::path& existing, const std::filesystem::path& name);

// Whether an error of MakeHardLink says the file system has no hard links
// here, so that a copy must stand in for one.
bool HardLinksUnsupported(int error);

// Removes the name `path` (a file, a link or anything that is not a folder).
int RemoveFile(const std::filesystem::path& path);

// Makes the folder `path` (kExists when a file or folder is there).
int MakeDirectory(const std::filesystem::path& path);

// Makes the names made, moved or removed in the folder `dir` durable. A file
// system that cannot sync a folder, and Windows, where the file's own flush
// covers its name, pass.
int SyncDirectory(const std::filesystem::path& dir);

}  // namespace tomewise::platform
