// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Memory blocks of the text arena when the system refuses to give back some
// of their pages: the block keeps what it could not give back, counts it,
// and gives it back with itself, so nothing is lost and nothing is freed
// twice. Whether a page is mapped is asked of the kernel (mincore), not of
// the code under test.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/memory_blocks.h"
#include "platform/posix/system_calls.h"

namespace tomewise::safety {
namespace {

using platform::posix::RealSystemCalls;
using platform::posix::SystemCalls;

std::size_t Page() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// How many pages of [start, start + bytes) are mapped.
std::size_t MappedPages(const void* start, std::size_t bytes) {
    std::size_t mapped = 0;
    unsigned char resident = 0;
    for (std::size_t at = 0; at < bytes; at += Page()) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): mincore only looks
        void* page = const_cast<char*>(static_cast<const char*>(start) + at);
        if (::mincore(page, Page(), &resident) == 0) {
            ++mapped;
        } else {
            EXPECT_EQ(errno, ENOMEM);
        }
    }
    return mapped;
}

// Where the last mapping of the layer began, and the system's refusal to
// unmap anything but from there.
char* lastMapping = nullptr;

void* RecordingMap(void* address, std::size_t size, int protection, int flags, int fd, off_t offset) {
    void* mapped = RealSystemCalls().mmap(address, size, protection, flags, fd, offset);
    lastMapping = static_cast<char*>(mapped);
    return mapped;
}

int UnmapOnlyFromTheStart(void* address, std::size_t size) {
    if (address != lastMapping) {
        errno = EINVAL;
        return -1;
    }
    return RealSystemCalls().munmap(address, size);
}

int RefuseEveryUnmap(void* /*address*/, std::size_t /*size*/) {
    errno = ENOMEM;
    return -1;
}

// The real calls back in the table when a test ends, however it ends.
class MemoryBlockFaultTest : public ::testing::Test {
  protected:
    void TearDown() override { SystemCalls() = RealSystemCalls(); }
    static constexpr std::size_t kAlign = std::size_t{2} << 20;  // the arena's alignment
};

TEST_F(MemoryBlockFaultTest, ATailTheSystemKeepsStaysWithTheBlockAndGoesWithIt) {
    const std::size_t size = 16 * Page();
    SystemCalls().mmap = RecordingMap;
    SystemCalls().munmap = UnmapOnlyFromTheStart;
    std::size_t mapped = 0;
    char* const block = static_cast<char*>(platform::MapAlignedBlock(size, kAlign, mapped));
    SystemCalls() = RealSystemCalls();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kAlign, 0U);
    // The block reaches to the end of the whole mapping: the tail is its own.
    EXPECT_EQ(block + mapped, lastMapping + size + kAlign);
    EXPECT_GT(mapped, size);
    std::memset(block, 'x', size);
    EXPECT_EQ(MappedPages(block, mapped), mapped / Page());

    platform::UnmapBlock(block, mapped);
    EXPECT_EQ(MappedPages(block, mapped), 0U);
}

TEST_F(MemoryBlockFaultTest, ATrimTheSystemRefusesKeepsTheBlockWhole) {
    const std::size_t size = 64 * Page();
    const std::size_t keep = 8 * Page();
    std::size_t mapped = 0;
    char* const block = static_cast<char*>(platform::MapAlignedBlock(size, kAlign, mapped));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(mapped, size);

    SystemCalls().munmap = RefuseEveryUnmap;
    EXPECT_FALSE(platform::GiveBackTail(block, keep, mapped));
    SystemCalls() = RealSystemCalls();
    EXPECT_EQ(MappedPages(block, mapped), mapped / Page());

    ASSERT_TRUE(platform::GiveBackTail(block, keep, mapped));
    EXPECT_EQ(MappedPages(block, keep), keep / Page());
    EXPECT_EQ(MappedPages(block + keep, mapped - keep), 0U);
    platform::UnmapBlock(block, keep);
    EXPECT_EQ(MappedPages(block, keep), 0U);
}

}  // namespace
}  // namespace tomewise::safety
