// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian reasons of the failed system calls a desktop catalogue meets, and the rest by number.
#include "texts/system_reason.h"

#include "platform/system_error.h"

namespace tomewise {

namespace {

// The reasons a user of a desktop catalogue meets: a full or read-only disk,
// missing rights, a name taken by a folder, a damaged or removed medium.
const char* KnownReason(int errnum) {
    switch (errnum) {
        case platform::kNoSpace:
            return "на диске нет места";
        case platform::kQuotaExceeded:
            return "превышена дисковая квота";
        case platform::kAccessDenied:
            return "нет прав доступа";
        case platform::kNotPermitted:
            return "действие не разрешено";
        case platform::kReadOnlyFileSystem:
            return "диск доступен только для чтения";
        case platform::kIsDirectory:
            return "это папка, а не файл";
        case platform::kNotDirectory:
            return "часть пути не является папкой";
        case platform::kNoEntry:
            return "файл не найден";
        case platform::kInputOutput:
            return "ошибка ввода-вывода: диск повреждён или отключён";
        case platform::kFileTooLarge:
            return "файл слишком велик";
        case platform::kNameTooLong:
            return "слишком длинное имя файла";
        case platform::kTooManySymbolicLinks:
            return "слишком много символических ссылок в пути";
        case platform::kBusy:
            return "файл или устройство заняты";
        case platform::kTextFileBusy:
            return "файл занят другой программой";
        case platform::kExists:
            return "файл уже существует";
        // Windows' answer to a name it does not allow (a ":" or a "?" in it).
        case platform::kInvalid:
            return "недопустимое имя файла или параметр";
        case platform::kTooManyOpen:
        case platform::kTooManyOpenInSystem:
            return "открыто слишком много файлов";
        case platform::kNoMemory:
            return "не хватает памяти";
        case platform::kCrossDevice:
            return "файлы находятся на разных дисках";
        case platform::kNoDeviceOrAddress:
        case platform::kNoDevice:
            return "устройство недоступно";
        default:
            return nullptr;
    }
}

}  // namespace

std::string SystemReason(int errnum) {
    if (const char* reason = KnownReason(errnum)) {
        return reason;
    }
    // The system's own words, in whatever language it has them, with the
    // number to look up.
    return "системная ошибка " + std::to_string(errnum) + ": " + platform::SystemWords(errnum);
}

}  // namespace tomewise
