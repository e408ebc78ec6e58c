// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "safety_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "catalogue_comparison.h"
#include "store/catalogue_file_names.h"
#include "store/file_io.h"

namespace tomewise::safety {

std::string ScratchDir::Read(std::string_view name) const {
    Expected<std::string> contents = ReadWholeFile(path() / name);
    if (!contents) return "<cannot be read>";
    return std::move(contents.value());
}

namespace {

// The name carries the zero-based position, while both TableFile and MakeCatalogue give that row
// the ID position + 1. The escaped bytes are not valid UTF-8, so they must stay as raw bytes.
std::string JanrName(std::int32_t position) { return "\xC6\xE0\xED\xF0 " + std::to_string(position); }
std::string PolkaName(std::int32_t position) { return "\xCF\xEE\xEB\xEA\xE0 " + std::to_string(position); }

template <typename Name>
std::string TableFile(std::int32_t max, Name name) {
    // Appended piece by piece: g++ 12 misreads `to_string(n) + "$"` as an
    // overlapping copy (-Wrestrict), and the Windows build fails on a warning.
    std::string bytes = std::to_string(max);
    bytes += "\r\n";
    // The first line holds the highest position, not the row count, so the bound is inclusive: a
    // max of 2 gives three rows, with IDs 1 to 3 and names numbered 0 to 2.
    for (std::int32_t i = 0; i <= max; ++i) {
        bytes += std::to_string(i + 1);
        bytes += '$';
        bytes += name(i);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

void WriteTestTables(const ScratchDir& dir) {
    dir.Write(kJanrFileName, TableFile(kTestJanrMax, JanrName));
    dir.Write(kPolkaFileName, TableFile(kTestPolkaMax, PolkaName));
}

Catalogue MakeCatalogue(std::int32_t count, std::string_view tag) {
    Catalogue catalogue;
    for (std::int32_t i = 0; i <= kTestJanrMax; ++i) catalogue.janrs.push_back({i + 1, JanrName(i)});
    for (std::int32_t i = 0; i <= kTestPolkaMax; ++i) catalogue.polkas.push_back({i + 1, PolkaName(i)});
    catalogue.janrMax = kTestJanrMax;
    catalogue.polkaMax = kTestPolkaMax;
    catalogue.bookCount = count;
    // Books occupy slots 1 to count; slot 0 and the last slot stay blank. SameCatalogue checks for
    // the same two extra slots.
    catalogue.books.assign(static_cast<std::size_t>(count) + 2, cBook{});
    for (std::int32_t i = 1; i <= count; ++i) {
        cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        book.ID = i;
        book.AVTOR = std::string(tag) + " \xC0\xE2\xF2\xEE\xF0 " + std::to_string(i);
        // Scatters the title numbers so they do not follow ID order: book 13 gets 102947 % 100003
        // = 2944. The product fits 32 bits only up to i = 271181.
        book.NAME = "\xCA\xED\xE8\xE3\xE0 \xB9" + std::to_string(i * 7919 % 100003);
        book.GOD = 1800 + i % 225;
        book.JANR = catalogue.janrs[static_cast<std::size_t>(i % (kTestJanrMax + 1))];
        // The copied row brings its own one-based ID, but a book refers to its genre by zero-based
        // position. Book 7 copies row 2, whose ID is 3, and is then set to 2.
        book.JANR.ID = i % (kTestJanrMax + 1);
        book.POLKA = catalogue.polkas[static_cast<std::size_t>(i % (kTestPolkaMax + 1))];
        book.POLKA.ID = i % (kTestPolkaMax + 1);
    }
    return catalogue;
}

::testing::AssertionResult SameCatalogue(const Catalogue& expected, const Catalogue& actual) {
    std::string difference = tomewise::testing::BooksDifference(expected, actual);
    // Checked only once the books agree, so an earlier difference is the one reported.
    if (difference.empty() && actual.books.size() != static_cast<std::size_t>(actual.bookCount) + 2) {
        difference = std::to_string(actual.books.size()) + " book slots";
    }
    if (difference.empty()) difference = tomewise::testing::TablesDifference(expected, actual);
    if (!difference.empty()) return ::testing::AssertionFailure() << difference;
    return ::testing::AssertionSuccess();
}

#ifndef _WIN32
ChildOutcome RunInChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string output = body();
        std::string_view rest = output;
        while (!rest.empty()) {
            ssize_t written = ::write(pipeEnds[1], rest.data(), rest.size());
            // Status 2 makes exitedNormally false, so cut-off output is not taken for a full
            // answer.
            if (written <= 0) ::_exit(2);
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    // Drain the pipe before waitpid: a child whose output overfills the pipe would block in write
    // and never exit. End of file arrives only because the parent has closed its own write end.
    for (;;) {
        ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal counts as failed, as does a nonzero exit status.
    outcome.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}
#endif

}  // namespace tomewise::safety
