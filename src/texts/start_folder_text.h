// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the window says of a start folder it cannot open, and the words of the box that says it.
#pragma once

#include <string>

namespace tomewise {

// Why the folder the program was started in cannot be opened (UTF-8).
inline constexpr const char* kStartFolderGone = "этой папки больше нет: её удалили или переименовали";
inline constexpr const char* kStartFolderTooLong = "путь к ней длиннее, чем позволяет система";
inline constexpr const char* kStartFolderNoAccess = "нет доступа к одной из папок на пути к ней";
inline constexpr const char* kStartFolderUnreadable = "система не сообщает путь к ней";
inline constexpr const char* kStartFolderIsWindows =
    "это системная папка Windows, а не папка каталога: в неё Windows переводит программу, "
    "когда не может открыть папку, в которой её запустили (путь к той длиннее 260 знаков или "
    "её больше нет)";
// Stands for the path when the system gives none.
inline constexpr const char* kStartFolderUnknownPath = "(путь неизвестен)";

// Before the name of a catalogue folder that could not be made current.
inline constexpr const char* kCannotEnterFolder = "не удалось перейти в папку каталога ";

// The box's buttons and the title of the folder dialog.
inline constexpr const char* kPickFolderButton = "Выбрать папку…";
inline constexpr const char* kCloseProgramButton = "Закрыть";
inline constexpr const char* kPickFolderTitle = "Папка каталога";

// Why a start folder without a catalogue is not the catalogue's place.
inline constexpr const char* kStartFolderIsProgramFolder = "это папка самой программы";
inline constexpr const char* kStartFolderNotWritable = "записывать в неё нельзя";

// A start in `folder`, which holds no catalogue and is not its place for
// `reason` (one of the two above), opened the catalogue in `opened` instead.
inline std::string DescribeDefaultFolderOpened(const std::string& folder, const char* reason,
                                               const std::string& opened) {
    return "В папке " + folder + " нет каталога, а " + reason + "; открыт каталог в папке " + opened + ".";
}

// The start folder `folder` (as the system names it, UTF-8) cannot be
// opened for `reason` (one of the texts above): nothing was opened or written.
inline std::string DescribeUnusableStartFolder(const std::string& folder, const char* reason) {
    return "Tomewise запущен в папке, которую нельзя открыть: " + folder + " — " + reason +
           ". Ничего не открыто и не записано. Выберите папку каталога или закройте программу.";
}

}  // namespace tomewise
