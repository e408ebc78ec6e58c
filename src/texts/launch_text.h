// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-launch says when it cannot open the window on the
// catalogue in the documents folder.
#pragma once

// The launcher's words (UTF-8); %1 and %2 are filled in with QString::arg.

namespace tomewise {

inline constexpr const char* kLaunchFolderNotMade = "не удалось создать папку каталога %1";
inline constexpr const char* kLaunchTablesProgramMissing = "не найдена программа tomewise-tables";
// %1 the folder, %2 what tomewise-tables said.
inline constexpr const char* kLaunchCatalogueNotMade = "не удалось создать каталог в папке %1: %2";
inline constexpr const char* kLaunchWindowNotStarted = "не удалось запустить программу tomewise";
inline constexpr const char* kLaunchUsage =
    "Использование: tomewise-launch   (Usage: tomewise-launch, with no arguments)\n";

}  // namespace tomewise
