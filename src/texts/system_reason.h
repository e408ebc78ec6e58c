// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reason of a failed system call in Russian, for the window and the tools, one constant a reason.
#pragma once

#include <string>

namespace tomewise {

// The reasons a user of a desktop catalogue meets, each worded once and
// given for its kind (platform/system_error.h) on every system.
inline constexpr const char* kReasonNoSpace = "на диске нет места";
inline constexpr const char* kReasonQuotaExceeded = "превышена дисковая квота";
inline constexpr const char* kReasonAccessDenied = "нет прав доступа";
inline constexpr const char* kReasonNotPermitted = "действие не разрешено";
inline constexpr const char* kReasonReadOnlyFileSystem = "диск доступен только для чтения";
inline constexpr const char* kReasonIsDirectory = "это папка, а не файл";
inline constexpr const char* kReasonNotDirectory = "часть пути не является папкой";
inline constexpr const char* kReasonNoEntry = "файл не найден";
inline constexpr const char* kReasonInputOutput = "ошибка ввода-вывода: диск повреждён или отключён";
inline constexpr const char* kReasonFileTooLarge = "файл слишком велик";
inline constexpr const char* kReasonNameTooLong = "слишком длинное имя файла";
inline constexpr const char* kReasonTooManySymbolicLinks = "слишком много символических ссылок в пути";
inline constexpr const char* kReasonBusy = "файл или устройство заняты";
inline constexpr const char* kReasonTextFileBusy = "файл занят другой программой";
inline constexpr const char* kReasonExists = "файл уже существует";
inline constexpr const char* kReasonInvalid = "недопустимое имя файла или параметр";
inline constexpr const char* kReasonTooManyOpen = "открыто слишком много файлов";
inline constexpr const char* kReasonNoMemory = "не хватает памяти";
inline constexpr const char* kReasonCrossDevice = "файлы находятся на разных дисках";
inline constexpr const char* kReasonNoDevice = "устройство недоступно";

// A folder in which nothing can be written, whichever the system's reason
// (no rights, a read-only disk or share): Windows cannot tell them apart,
// so the same folder is worded the same on every system.
inline constexpr const char* kReasonReadOnlyFolder = "в эту папку нельзя записывать";

// The reason of a failed system call (a number of platform/system_error.h),
// in Russian (UTF-8), for the user: the window and the command-line tools
// show these instead of the system's English. A number no kind names gives
// the system's own code and words.
std::string SystemReason(int errnum);

// Whether `errnum` is a refusal to write: no rights, not permitted, or a
// read-only disk.
bool IsWriteRefusal(int errnum);

}  // namespace tomewise
