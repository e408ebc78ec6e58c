// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cwctype>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "temp_catalogue_dir.h"

namespace tomewise::testing {

// What a program run said and how it ended.
struct ProgramRun {
    // On POSIX it also stays -1 when the fork fails, while 127 can mean that the child could not
    // be set up or the program not started.
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

#ifdef _WIN32

// UTF-8 (the tests' strings) as the UTF-16 Windows takes.
inline std::wstring WideOf(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The first call only measures. As the length is passed explicitly, the size counts no closing
    // null.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument quoted as the C run time splits a command line back
// (CommandLineToArgvW's rules): backslashes count only before a quote.
inline void AppendQuotedArgument(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    // Each turn takes a run of backslashes and the one character after it; the loop ends only at
    // the end of the argument.
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            // Doubled for the backslashes themselves, plus one for the quote: one backslash before
            // a quote becomes three.
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += arg[i];
    }
    line += L'"';
}

// A handle that a child inherits, writing to `path` (made anew).
inline HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // The TRUE makes the handle inheritable; without it the child could not use the handle passed
    // in STARTUPINFOW.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

#endif

// Runs `program` with `args` in `workDir`, `env` added to the environment
// ("NAME=value"); its standard output and error go to files that are read
// back after it ends, and its standard input is empty.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir, const std::vector<std::string>& env = {}) {
    // A folder for this run alone. Output goes to files because a pipe nobody reads could fill up
    // and block the child while this process waits for it.
    const std::filesystem::path scratch = MakeScratchFolder("tomewise-run-");
    const std::filesystem::path outFile = scratch / "out";
    const std::filesystem::path errFile = scratch / "err";
    ProgramRun run;
#ifdef _WIN32
    std::wstring line;
    AppendQuotedArgument(line, WideOf(program));
    for (const std::string& arg : args) AppendQuotedArgument(line, WideOf(arg));
    // The environment block: this process's own, less what is set anew
    // (Windows' names ignore case), then the additions.
    std::wstring block;
    // With nothing to add the block stays empty, and CreateProcessW gets a null pointer, which
    // passes on this process's environment.
    if (!env.empty()) {
        auto nameOf = [](std::wstring_view setting) {
            // The search starts at 1 because Windows keeps entries whose names begin with '=': for
            // "=C:=C:\dir" the name is "=C:".
            std::wstring name(setting.substr(0, setting.find(L'=', 1)));
            for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
            return name;
        };
        std::set<std::wstring> replaced;
        for (const std::string& setting : env) replaced.insert(nameOf(WideOf(setting)));
        wchar_t* own = ::GetEnvironmentStringsW();
        // The strings lie end to end, each with its own null, and an empty string closes the list.
        for (const wchar_t* at = own; *at != L'\0'; at += std::wcslen(at) + 1) {
            if (!replaced.contains(nameOf(at))) block.append(at).push_back(L'\0');
        }
        ::FreeEnvironmentStringsW(own);
        for (const std::string& setting : env) block.append(WideOf(setting)).push_back(L'\0');
        // This second null in a row ends the block.
        block.push_back(L'\0');
    }
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(outFile, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(errFile, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring folder = workDir.wstring();
    // CreateProcessW may write into the command line, hence the mutable buffer. The program is
    // taken from the line's first argument, and the flag says that the block is UTF-16.
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                         block.empty() ? nullptr : block.data(), folder.c_str(), &startup, &process) != 0) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code) != 0) run.status = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(in);
    ::CloseHandle(out);
    ::CloseHandle(err);
#else
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers are taken only once argv is complete, since a growing vector could move its
    // strings.
    std::vector<char*> raw;
    for (std::string& arg : argv) {
        raw.push_back(arg.data());
    }
    raw.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so their paths still hold if relative; a relative
        // program path is looked up in workDir. _exit leaves the parent's exit handlers and copied
        // stdio buffers alone.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(workDir.c_str()) != 0) {
            ::_exit(127);
        }
        for (const std::string& setting : env) {
            // Split at the first '=', so "A=b=c" sets A to "b=c".
            const std::size_t equals = setting.find('=');
            ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int wstatus = 0;
    if (child > 0 && ::waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
#endif
    auto read = [](const std::filesystem::path& path) {
        // Binary mode keeps \r\n as the program wrote it. A file that was never made reads as
        // empty.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = read(outFile);
    run.err = read(errFile);
    // With an error code, a failed clean-up does not throw and the result still reaches the
    // caller.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return run;
}

}  // namespace tomewise::testing
