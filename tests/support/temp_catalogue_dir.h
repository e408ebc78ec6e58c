// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "store/cp1251.h"

namespace tomewise::testing {

// Windows-1251 bytes of a text written readably in the test.
inline std::string Cp(std::u16string_view text) { return EncodeCp1251(text).value(); }

// A new folder `prefix` and six random letters in the system's temporary
// folder, made for the caller alone (as mkdtemp makes one, on every system).
inline std::filesystem::path MakeScratchFolder(std::string_view prefix) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return folder;
        }
    }
    ADD_FAILURE() << "cannot create a temporary directory";
    return std::filesystem::temp_directory_path();
}

// A fresh directory for the data files of one test, removed afterwards.
class TempCatalogueDir {
  public:
    TempCatalogueDir() : path_(MakeScratchFolder("tomewise-test-")) {}
    TempCatalogueDir(const TempCatalogueDir&) = delete;
    TempCatalogueDir& operator=(const TempCatalogueDir&) = delete;
    ~TempCatalogueDir() {
        std::error_code ignored;
        // A test may have taken the write permission away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        ASSERT_TRUE(out.good()) << name;
    }

    [[nodiscard]] std::string Read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    [[nodiscard]] bool Exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

    // Names of everything in the directory, to see that no temporary file is left.
    [[nodiscard]] std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace tomewise::testing
