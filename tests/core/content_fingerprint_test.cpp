// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The fingerprint of a file's bytes, and the check that tells a bare touch
// of the book file from another program's version.
#include "store/content_fingerprint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "store/save_base.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

namespace fs = std::filesystem;
using testing::TempCatalogueDir;

std::uint64_t FingerprintOfWhole(std::string_view bytes) {
    ContentFingerprint fingerprint;
    fingerprint.Feed(bytes);
    return fingerprint.Value();
}

std::string RandomBytes(std::size_t size, std::mt19937& random) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Pieces of every size, across the 64-byte stripes and the scramble every
// kilobyte, give what the whole gives.
TEST(ContentFingerprintTest, AnySplitGivesTheValueOfTheWhole) {
    std::mt19937 random(28);
    for (const std::size_t size : {0U, 1U, 63U, 64U, 65U, 1023U, 1024U, 1025U, 5000U, 70000U}) {
        const std::string bytes = RandomBytes(size, random);
        const std::uint64_t whole = FingerprintOfWhole(bytes);
        for (int split = 0; split < 20; ++split) {
            ContentFingerprint pieces;
            std::size_t at = 0;
            while (at < size) {
                const std::size_t piece = std::min<std::size_t>(size - at, random() % 200);
                pieces.Feed(std::string_view(bytes).substr(at, piece));
                at += piece;
            }
            ASSERT_EQ(pieces.Value(), whole) << size << " bytes, split " << split;
        }
    }
}

// Every byte counts, and where it stands: one byte changed anywhere, two
// lines swapped, a zero byte more, all give other values.
TEST(ContentFingerprintTest, EveryByteAndItsPlaceCount) {
    std::mt19937 random(1);
    const std::string bytes = RandomBytes(2100, random);
    std::set<std::uint64_t> seen{FingerprintOfWhole(bytes)};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_TRUE(seen.insert(FingerprintOfWhole(changed)).second) << "byte " << at;
    }
    EXPECT_TRUE(seen.insert(FingerprintOfWhole(bytes + '\0')).second);
    EXPECT_TRUE(seen.insert(FingerprintOfWhole(std::string(64, '\0'))).second);
    EXPECT_TRUE(seen.insert(FingerprintOfWhole(std::string(65, '\0'))).second);
    EXPECT_TRUE(seen.insert(FingerprintOfWhole("")).second);
    const std::string lines = "2\r\n1$Pushkin$Poems$1830$0$0\r\n2$Gogol$Nose$1836$0$0\r\n";
    const std::string swapped = "2\r\n2$Gogol$Nose$1836$0$0\r\n1$Pushkin$Poems$1830$0$0\r\n";
    EXPECT_NE(FingerprintOfWhole(lines), FingerprintOfWhole(swapped));
}

void SetTimeAhead(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(7));
}

// A bare touch, after a load and after a save, is no other version: the
// next save writes the book file itself and keeps nothing beside it. The
// same size with other bytes is another version.
TEST(TouchedBookFileTest, OnlyOtherBytesAreAnotherVersion) {
    const std::string loaded = "1\r\n1$Loaded$Book$1900$0$0\r\n";
    for (const bool afterSave : {false, true}) {
        TempCatalogueDir dir;
        dir.Write(kBookFileName, loaded);
        Catalogue catalogue;
        CatalogueFiles files(dir.path());
        LoadBase(catalogue, files);
        if (afterSave) {
            ASSERT_TRUE(SaveBase(catalogue, files));
        }
        const fs::path book = dir.path() / kBookFileName;

        SetTimeAhead(book);
        EXPECT_FALSE(files.BookFileChangedOutside()) << afterSave;
        catalogue.books[1].NAME = "Edited";
        ASSERT_TRUE(SaveBase(catalogue, files)) << afterSave;
        EXPECT_EQ(dir.Read(kBookFileName), "1\r\n1$Loaded$Edited$1900$0$0\r\n");
        EXPECT_TRUE(files.KeptVersion().empty());

        // Rewritten in place: the same file and size, other bytes.
        dir.Write(kBookFileName, std::string("1\r\n1$Loaded$Edite$1900$0$0\r\n") + "x");
        SetTimeAhead(book);
        EXPECT_TRUE(files.BookFileChangedOutside()) << afterSave;
    }
}

}  // namespace
}  // namespace tomewise
