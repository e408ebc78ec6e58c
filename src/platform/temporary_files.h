// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The temporary files of a save: made under a fresh name and marked in use while the save runs.
#pragma once

#include <filesystem>

#include "platform/file.h"

namespace tomewise::platform {

// The temporary files of a save: made under a fresh name, and marked as in
// use for as long as the save runs, so that a later save tells them from
// the leftovers of a save that was killed.

// Makes a new file named `prefix` and six letters or digits, with a name no
// file had (never a link's target), open for writing; `name` is set to it.
int CreateUniqueFile(const std::filesystem::path& prefix, File& file, std::filesystem::path& name);

// Marks the file `file` (just made) as in use by a live save: the mark
// holds for as long as the returned File is open, `file` closed or not.
// Where the system cannot mark it, the returned File is closed and the
// file looks abandoned to a save of another program running at once, which
// the folder lock rules out.
File MarkInUse(const File& file);

// When no live save marks the file under `path` (a link is never opened),
// a File that holds it so, for the caller to remove the name while holding
// it; otherwise a closed File.
File ClaimIfAbandoned(const std::filesystem::path& path);

}  // namespace tomewise::platform
