// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The core's errors as values: `ErrorKind`, `Error` and `Expected`.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tomewise {

// Why something the core tried on a file did not work. The core reports
// kinds and numbers only; the programs word them for the user (src/texts).
enum class ErrorKind {
    System,           // a system call failed; `errnum` says why
    NotRegularFile,   // the path is a FIFO, a device, a socket or a directory
    FolderLocked,     // the catalogue folder is open in another Tomewise window
    FolderNotSynced,  // the new file is in place, but syncing its folder failed
                      // (`errnum`): it may not survive a crash
    ChangedOutside,   // another program has replaced or changed the file since
                      // it was read, so it is not written over
    NotReadAtLoad,    // the file could not be read when the catalogue was
                      // loaded (`errnum`), so nothing of it is saved
    FolderReadOnly,   // nothing can be written in the folder `file` (or the
                      // catalogue's, when empty): no rights, a read-only disk
                      // or share, whichever the system says (`errnum`)
    // A tool's command line; `file` holds the option or argument concerned.
    MissingOptionValue,     // an option that takes a value came last
    RepeatedOption,         // an option given twice
    EmptyOptionValue,       // an option given an empty name
    UnknownArgument,        // an argument the tool does not know
    OutputIsCatalogueFile,  // the output would overwrite one of the catalogue's files
};

struct Error {
    ErrorKind kind = ErrorKind::System;
    // Why the system call failed, for ErrorKind::System and FolderNotSynced
    // (a number of platform/system_error.h), otherwise 0.
    int errnum = 0;
    std::string file;  // the file's name as the user knows it, e.g. "bBook.tmw"
};

// A value or the error that kept it from being made. The core's errors are
// `Error`; the command-line tools use the same shape for their refusals.
template <typename T, typename E = Error>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Expected(E error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] T& value() { return std::get<T>(state_); }
    [[nodiscard]] const T& value() const { return std::get<T>(state_); }
    [[nodiscard]] const E& error() const { return std::get<E>(state_); }

  private:
    std::variant<T, E> state_;
};

// Success with no value, or an error.
template <typename E>
class [[nodiscard]] Expected<void, E> {
  public:
    Expected() = default;
    Expected(E error) : error_(std::move(error)), ok_(false) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    [[nodiscard]] const E& error() const { return error_; }

  private:
    E error_;
    bool ok_ = true;
};

}  // namespace tomewise
