// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A book file that is one enormous line loads within a small address space:
// the reader keeps only what the fields keep, never the line.

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "safety_support.h"
#include "store/load_base.h"

namespace tomewise::safety {
namespace {

// The process's address space now, in bytes.
std::size_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(LongLineMemoryTest, AHundredMegabyteLineLoadsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory leaves no room for an address-space limit";
#endif
    ScratchDir dir;
    WriteTestTables(dir);
    constexpr std::size_t kLine = 100u << 20;
    {
        std::ofstream out(dir.path() / kBookFileName, std::ios::binary);
        out << "1\r\n1$";
        const std::string block(1u << 20, 'a');
        for (std::size_t written = 0; written < kLine; written += block.size()) out << block;
        out << "$T$1950$0$0\r\n";
        ASSERT_TRUE(out.good());
    }
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        // 32 MB more than the child has: a third of the line would not fit.
        const rlimit limit{AddressSpace() + (32u << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return "setrlimit failed";
        CatalogueFiles files(dir.path());
        Catalogue catalogue;
        const LoadReport report = LoadBase(catalogue, files);
        return std::to_string(catalogue.bookCount) + " " + std::to_string(catalogue.books[1].AVTOR.size()) +
               " " + catalogue.books[1].NAME + " " + std::to_string(report.problems.size());
    });
    ASSERT_TRUE(outcome.exitedNormally) << "the load ran out of memory";
    EXPECT_EQ(outcome.output, "1 179 T 1");
}

}  // namespace
}  // namespace tomewise::safety
