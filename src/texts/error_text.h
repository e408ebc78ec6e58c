// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// An error of the core as the user reads it, the kept versions and the command that merges a copy.
#pragma once

#include <string>

#include "store/error.h"

namespace tomewise {

// An error of the core as the user reads it (UTF-8): the file, then the
// reason in Russian, e.g. "bBook.tmw: на диске нет места".
std::string DescribeError(const Error& error);

// Where a save kept the version of the book file that another program put
// in at the very moment of the save: "Файл bBook.tmw изменила другая
// программа в момент сохранения; её версия сохранена в файле " and the name.
std::string DescribeOtherVersionKept(const std::string& keptAs);

// The command that brings the books of a side copy (`copy`, its full path)
// back into the catalogue in the folder `dir`, to be run from anywhere:
// "Перенести их в каталог: tomewise-merge --dir '…' --take-new --take-changed '…'".
std::string DescribeMergeCommand(const std::string& dir, const std::string& copy);

// A tool goes on in a folder where no kind of lock works.
std::string DescribeFolderNotLockable();

// The window's status line, whole within its width, for a catalogue opened
// read-only because nothing can be written in its folder (on every system,
// whatever the system's reason), and for one opened in a folder where no
// kind of lock works (the usual start text, and that the folder is not locked).
std::string DescribeReadOnlyFolderStatus();
std::string DescribeFolderNotLockableStatus();

}  // namespace tomewise
