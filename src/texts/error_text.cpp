// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The core's errors worded in Russian, the kept versions, and the merge command, its words quoted.
#include "texts/error_text.h"

#include "texts/system_reason.h"
#include "texts/window_text.h"

namespace tomewise {

namespace {

// Words the reason alone; DescribeError puts the file's name in front. Each case returns at once
// and there is no default, so a kind without a case falls through to the line after the switch.
std::string Reason(const Error& error) {
    switch (error.kind) {
        case ErrorKind::System:
            return SystemReason(error.errnum);
        case ErrorKind::NotRegularFile:
            return "это не обычный файл, а папка, канал или устройство";
        case ErrorKind::FolderLocked:
            return "каталог в этой папке уже открыт другой программой Tomewise";
        case ErrorKind::FolderNotSynced:
            // The text says first that the file was written, since only the folder's sync failed;
            // errnum explains that failure, not a failed write.
            return "файл записан, но папку не удалось синхронизировать (" + SystemReason(error.errnum) + ")";
        case ErrorKind::ChangedOutside:
            return "файл изменён другой программой, он не перезаписан";
        case ErrorKind::FolderReadOnly:
            return kReasonReadOnlyFolder;
        case ErrorKind::NotReadAtLoad:
            return "файл не удалось прочитать (" + SystemReason(error.errnum) +
                   "), поэтому каталог не сохраняется";
        case ErrorKind::MissingOptionValue:
            return "после этого параметра нужно указать значение";
        case ErrorKind::RepeatedOption:
            return "параметр указан дважды";
        case ErrorKind::EmptyOptionValue:
            return "пустое имя";
        case ErrorKind::UnknownArgument:
            return "неизвестный аргумент";
        case ErrorKind::OutputIsCatalogueFile:
            return "это файл каталога, его нельзя перезаписывать";
    }
    // Without this return, a value with no case would run off the end of the function, which is
    // undefined behaviour.
    return "неизвестная ошибка";
}

}  // namespace

std::string DescribeError(const Error& error) {
    // With no file to name, the text would otherwise begin with a bare ": ".
    if (error.file.empty()) {
        return Reason(error);
    }
    return error.file + ": " + Reason(error);
}

std::string DescribeOtherVersionKept(const std::string& keptAs) {
    return "Файл bBook.tmw изменила другая программа в момент сохранения; её версия сохранена в файле " +
           keptAs;
}

namespace {

// A word for a POSIX shell, in single quotes where it needs any.
std::string ShellWord(const std::string& word) {
    // An empty word has to be quoted, or it would vanish from the command and the next word would
    // take its place. The search goes byte by byte, so a space, "$" or any Cyrillic letter in
    // UTF-8 also leads to quoting.
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "._-/+=:,") == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        // A shell knows no escape inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting opened again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::string DescribeMergeCommand(const std::string& dir, const std::string& copy) {
    // Both paths go through ShellWord, as a space in either would split it into two arguments.
    return "Перенести их в каталог: tomewise-merge --dir " + ShellWord(dir) + " --take-new --take-changed " +
           ShellWord(copy);
}

std::string DescribeFolderNotLockable() {
    return "Папку нельзя заблокировать: открытое в ней окно Tomewise не будет замечено";
}

std::string DescribeReadOnlyFolderStatus() {
    return std::string("База открыта только для чтения: ") + kReasonReadOnlyFolder +
           ", изменения не сохранятся.";
}

std::string DescribeFolderNotLockableStatus() {
    return std::string(kBaseLoaded) + " Папку нельзя заблокировать.";
}

}  // namespace tomewise
