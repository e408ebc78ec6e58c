// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program itself, in real processes on the offscreen platform: one
// window per folder, and signals that end the session save as Exit does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#if !defined(TOMEWISE_PATH) || !defined(TOMEWISE_EXPORT_PATH)
#error "TOMEWISE_PATH and TOMEWISE_EXPORT_PATH must name the programs"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kJanrs = "0\r\n0$G\r\n";
const std::string kPolkas = "0\r\n0$P\r\n";
// Books out of number order, as a sort leaves them; Exit saves them in order.
const std::string kShuffled = "3\r\n2$B$U$1950$0$0\r\n3$C$V$1960$0$0\r\n1$A$T$1940$0$0\r\n";
const std::string kInOrder = "3\r\n1$A$T$1940$0$0\r\n2$B$U$1950$0$0\r\n3$C$V$1960$0$0\r\n";

class ProgramProcessTest : public ::testing::Test {
  protected:
    ProgramProcessTest() {
        std::string pattern = (fs::temp_directory_path() / "tomewise-process-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Write(dir_ / "bBook.tmw", kShuffled);
        Write(dir_ / "bJanr.tmw", kJanrs);
        Write(dir_ / "bPolka.tmw", kPolkas);
    }
    ~ProgramProcessTest() override {
        for (Running& process : running_) {
            if (process.pid > 0) {
                ::kill(process.pid, SIGKILL);
                ::waitpid(process.pid, nullptr, 0);
            }
            if (process.errors >= 0) ::close(process.errors);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    struct Running {
        pid_t pid = -1;
        int errors = -1;  // reading end of its standard error
    };

    // Starts the program in the folder, as a user would from a terminal there,
    // with at most `addressSpace` bytes of memory when that is not 0.
    Running& Start(rlim_t addressSpace = 0) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], STDERR_FILENO);
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const rlimit limit{addressSpace, addressSpace};
            if (addressSpace != 0 && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
            ::execl(TOMEWISE_PATH, "tomewise", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        running_.push_back({pid, pipeEnds[0]});
        return running_.back();
    }

    // True once the process holds the lock of the folder, as the kernel lists it.
    bool HoldsTheFolderLock(pid_t pid) const {
        struct stat folder {};
        if (::stat(dir_.c_str(), &folder) != 0) return false;
        std::ifstream locks("/proc/locks");
        std::string line;
        const std::string inode = ":" + std::to_string(folder.st_ino) + " ";
        const std::string owner = " " + std::to_string(pid) + " ";
        while (std::getline(locks, line)) {
            if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos &&
                line.find(inode) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    template <typename Condition>
    static bool WaitFor(Condition condition, std::chrono::milliseconds limit = 20s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return condition();
    }

    // Waits for the process to end; its exit code, or -1 for a signal or a hang.
    static int ExitCode(Running& process) {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(process.pid, &status, WNOHANG) == process.pid; });
        if (!ended) return -1;
        process.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string ErrorsSoFar(Running& process, std::string& collected) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(process.errors, buffer, sizeof buffer)) > 0) {
            collected.append(buffer, static_cast<std::size_t>(got));
        }
        return collected;
    }

    fs::path dir_;
    std::deque<Running> running_;
};

// The names of the files in the folder that were opened, read or changed
// since the last call.
std::string TouchedFiles(int watch) {
    char events[8192];
    std::string names;
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) names += std::string(event->name) + " ";  // not the folder itself
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

TEST_F(ProgramProcessTest, ASecondStartInTheSameFolderSaysSoAndTouchesNoFile) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(),
                                  IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_ATTRIB),
              0);
    Running& first = Start();
    ASSERT_TRUE(WaitFor([&] { return HoldsTheFolderLock(first.pid); }))
        << "the first window never took the lock";
    // The first window has read the folder once nothing happens there for a while.
    std::string firstRead;
    for (int quiet = 0; quiet < 30;) {
        std::this_thread::sleep_for(10ms);
        const std::string touched = TouchedFiles(watch);
        firstRead += touched;
        quiet = touched.empty() ? quiet + 1 : 0;
    }
    EXPECT_NE(firstRead.find("bBook.tmw"), std::string::npos) << "the watch sees no reading";

    Running& second = Start();
    std::string errors;
    const std::string message = "каталог в этой папке уже открыт другой программой Tomewise";
    EXPECT_TRUE(WaitFor([&] { return ErrorsSoFar(second, errors).find(message) != std::string::npos; }))
        << errors;
    // The box waits for the user; a signal closes it and the program ends
    // with the status of a start refused.
    ::kill(second.pid, SIGTERM);
    EXPECT_EQ(ExitCode(second), 1);
    EXPECT_EQ(TouchedFiles(watch), "");
    ::close(watch);
    EXPECT_EQ(Read(dir_ / "bBook.tmw"), kShuffled);

    // The first window is still there and saves at the end of the session.
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(ExitCode(first), 0);
    EXPECT_EQ(Read(dir_ / "bBook.tmw"), kInOrder);
}

TEST_F(ProgramProcessTest, TheExportReadsAFolderThatAWindowHolds) {
    Running& window = Start();
    ASSERT_TRUE(WaitFor([&] { return HoldsTheFolderLock(window.pid); }));
    const fs::path csv = dir_ / "books.csv";
    const pid_t exporter = ::fork();
    if (exporter == 0) {
        if (::chdir(dir_.c_str()) != 0) ::_exit(126);
        ::execl(TOMEWISE_EXPORT_PATH, "tomewise-export", "--output", csv.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(exporter, &status, 0), exporter);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string exported = Read(csv);
    EXPECT_NE(exported.find("\r\n2,\"B\",\"U\",1950,\"G\",\"P\"\r\n"), std::string::npos) << exported;
    ::kill(window.pid, SIGTERM);
    EXPECT_EQ(ExitCode(window), 0);
}

TEST_F(ProgramProcessTest, RunningOutOfMemoryWhileLoadingIsShownAndTheProgramEndsWithStatus1) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory leaves no room for an address-space limit";
#endif
    // Three million books take some 500 MB in memory; the program gets 400.
    std::string books = "3000000\r\n";
    for (int i = 0; i < 3000000; ++i) books += "1$a$b$0$0$0\r\n";
    Write(dir_ / "bBook.tmw", books);
    Running& program = Start(400u << 20);
    std::string errors;
    EXPECT_TRUE(WaitFor([&] {
        return ErrorsSoFar(program, errors).find("Недостаточно памяти, чтобы загрузить каталог.") !=
               std::string::npos;
    })) << errors;
    ::kill(program.pid, SIGTERM);  // closes the box
    EXPECT_EQ(ExitCode(program), 1);
    EXPECT_EQ(errors.find("terminate called"), std::string::npos) << errors;
    EXPECT_EQ(Read(dir_ / "bBook.tmw").size(), books.size());
}

class EndingSignalTest : public ProgramProcessTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, SavesTheBooksInNumberOrderAndEndsNormally) {
    Running& program = Start();
    ASSERT_TRUE(WaitFor([&] { return HoldsTheFolderLock(program.pid); }));
    ASSERT_EQ(::kill(program.pid, GetParam()), 0);
    EXPECT_EQ(ExitCode(program), 0);
    EXPECT_EQ(Read(dir_ / "bBook.tmw"), kInOrder);
    EXPECT_EQ(Read(dir_ / "bBook.tmw.bak"), kShuffled);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "Term"
                                                : info.param == SIGHUP ? "Hup"
                                                                       : "Int");
                         });

}  // namespace
