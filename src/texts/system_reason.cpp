// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "texts/system_reason.h"

#include <cerrno>
#include <cstring>

namespace tomewise {

namespace {

// The reasons a user of a desktop catalogue meets: a full or read-only disk,
// missing rights, a name taken by a folder, a damaged or removed medium.
const char* KnownReason(int errnum) {
    switch (errnum) {
        case ENOSPC:
            return "на диске нет места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EACCES:
            return "нет прав доступа";
        case EPERM:
            return "действие не разрешено";
        case EROFS:
            return "диск доступен только для чтения";
        case EISDIR:
            return "это папка, а не файл";
        case ENOTDIR:
            return "часть пути не является папкой";
        case ENOENT:
            return "файл не найден";
        case EIO:
            return "ошибка ввода-вывода: диск повреждён или отключён";
        case EFBIG:
            return "файл слишком велик";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "слишком много символических ссылок в пути";
        case EBUSY:
            return "файл или устройство заняты";
        case ETXTBSY:
            return "файл занят другой программой";
        case EEXIST:
            return "файл уже существует";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case ENOMEM:
            return "не хватает памяти";
        case EXDEV:
            return "файлы находятся на разных дисках";
        case ENXIO:
        case ENODEV:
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
    return "системная ошибка " + std::to_string(errnum) + ": " + std::strerror(errnum);
}

}  // namespace tomewise
