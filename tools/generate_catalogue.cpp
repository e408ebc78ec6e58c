// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-generate: writes a synthetic catalogue for trying Tomewise on many
// books.
//
//   tomewise-generate COUNT [DIR] [--seed N] [--realistic]
//
// --realistic makes authors and titles come back as in a real library.
//
// DIR defaults to the current directory; the same COUNT and seed always give
// the same three files.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/synthetic_catalogue.h"

namespace {

template <typename Number>
bool ParseArgument(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
    std::fputs("usage: tomewise-generate COUNT [DIR] [--seed N] [--realistic]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t count = -1;
    std::uint32_t seed = tomewise::synthetic::kDefaultSeed;
    std::filesystem::path dir = ".";
    bool haveDir = false;
    auto style = tomewise::synthetic::Style::Varied;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--realistic") {
            style = tomewise::synthetic::Style::Realistic;
        } else if (argument == "--seed") {
            if (++i >= argc || !ParseArgument(argv[i], seed)) return Usage();
        } else if (count < 0) {
            if (!ParseArgument(argument, count) || count < 0) return Usage();
        } else if (!haveDir) {
            dir = argument;
            haveDir = true;
        } else {
            return Usage();
        }
    }
    if (count < 0) return Usage();

    const tomewise::Catalogue catalogue = tomewise::synthetic::MakeCatalogue(count, seed, style);
    if (std::string error = tomewise::synthetic::WriteDataFiles(catalogue, dir); !error.empty()) {
        std::fprintf(stderr, "tomewise-generate: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d books in %s\n", count, dir.string().c_str());
    return 0;
}
