// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Faults made for real on the system the test runs on: a folder nothing can
// be written in, and a file a running program holds.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/utf8_path.h"
#include "temp_catalogue_dir.h"

namespace tomewise::testing {

// The small catalogue a ReadOnlyFolder holds: one book, one genre "g",
// one shelf "p" (scripts/windows/build-tools.sh writes the same bytes).
inline constexpr const char* kReadOnlyBooks = "1\r\n1$Old$Book$1900$0$0\r\n";
inline constexpr const char* kReadOnlyGenres = "0\r\n0$g\r\n";
inline constexpr const char* kReadOnlyShelves = "0\r\n0$p\r\n";

// A folder that holds that catalogue and in which nothing can be written,
// neither a new file nor the book file. On POSIX an ordinary user gets a
// folder and a book file without write permission; root, whom permissions
// do not stop, a read-only bind mount. Windows has nothing a program may
// set up alone that Wine would enforce, so there the folder is one the
// test's runner made read-only (TOMEWISE_READ_ONLY_FOLDER). Where none can
// be had, Path() is empty and Why() says why.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder() {
#ifdef _WIN32
        const char* given = std::getenv("TOMEWISE_READ_ONLY_FOLDER");
        if (given == nullptr || *given == '\0') {
            why_ =
                "no read-only folder given (TOMEWISE_READ_ONLY_FOLDER, which the Windows leg sets as root)";
            return;
        }
        path_ = PathFromUtf8(given);
#else
        source_.Write("bBook.tmw", kReadOnlyBooks);
        source_.Write("bJanr.tmw", kReadOnlyGenres);
        source_.Write("bPolka.tmw", kReadOnlyShelves);
        if (::geteuid() != 0) {
            std::filesystem::permissions(source_.path() / "bBook.tmw", std::filesystem::perms::owner_read);
            std::filesystem::permissions(
                source_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            path_ = source_.path();
            return;
        }
        const std::string at = view_.path().string();
        if (::mount(source_.path().c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = std::string("cannot make a bind mount here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why_ = std::string("cannot make a bind mount read-only here: ") + std::strerror(errno);
            return;
        }
        path_ = view_.path();
#endif
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder() {
#ifndef _WIN32
        if (mounted_) ::umount2(view_.path().c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::permissions(source_.path() / "bBook.tmw", std::filesystem::perms::owner_all,
                                     ignored);
#endif
    }

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] const std::string& Why() const { return why_; }

  private:
#ifndef _WIN32
    TempCatalogueDir source_;
    TempCatalogueDir view_;
    bool mounted_ = false;
#endif
    std::filesystem::path path_;
    std::string why_;
};

// The file `path` held by a running program, as another program holds a
// file: on Windows a handle that shares nothing, on POSIX the file made a
// program and run, which nobody may write while it runs (ETXTBSY). Held()
// is false, and Why() says why, where that cannot be done.
class BusyFile {
  public:
    explicit BusyFile(const std::filesystem::path& path) {
#ifdef _WIN32
        handle_ = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) why_ = "cannot hold the file";
#else
        std::error_code error;
        std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error || ::chmod(path.c_str(), 0755) != 0) {
            why_ = "cannot make the file a program: " + error.message();
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::execl(path.c_str(), path.c_str(), "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Held once the program runs: until then it may still be written.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0 && errno == ETXTBSY) return;
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        why_ = "the program did not start (a folder mounted noexec?)";
#endif
    }
    BusyFile(const BusyFile&) = delete;
    BusyFile& operator=(const BusyFile&) = delete;
    ~BusyFile() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
#else
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
#endif
    }

    [[nodiscard]] bool Held() const { return why_.empty(); }
    [[nodiscard]] const std::string& Why() const { return why_; }

  private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    pid_t child_ = -1;
#endif
    std::string why_;
};

}  // namespace tomewise::testing
