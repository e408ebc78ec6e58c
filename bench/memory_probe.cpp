// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise_memory: loads the catalogue of DIR the way the program starts,
// shows the main window (on Qt's offscreen platform unless another is
// chosen) and prints, as one JSON line, the book file's size and the peak and
// present resident memory of the process.
//
//   tomewise_memory [--core-only [--add]] [--shape NAME] DIR
//
// --core-only loads the catalogue without any window, for the core's share;
// --add then adds a book as Apply does (a save and a reload), on a copy of
// the folder's book file that the caller may throw away. --shape names the
// kind of catalogue in the output (bench/report.py holds the shuffled
// realistic one to its bound).

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "ops/record_changes.h"
#include "store/catalogue.h"
#include "store/load_base.h"

#ifdef TOMEWISE_BENCH_WINDOW
#include <QApplication>
#include <QByteArray>

#include "ui/frm_main.h"
#endif

namespace {

long PeakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void Print(const char* what, const tomewise::Catalogue& catalogue, const std::filesystem::path& dir,
           const char* shape) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(dir / tomewise::kBookFileName, error);
    std::printf("{\"what\": \"%s\", \"books\": %d, \"file_bytes\": %llu, \"peak_kb\": %ld, \"rss_kb\": %ld",
                what, catalogue.bookCount, error ? 0ULL : static_cast<unsigned long long>(bytes),
                PeakResidentKb(), ResidentKb());
    if (shape != nullptr) {
        std::printf(", \"shape\": \"%s\"", shape);
    }
    std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool coreOnly = false;
    bool add = false;
    const char* dir = nullptr;
    const char* shape = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--core-only") {
            coreOnly = true;
        } else if (std::string_view(argv[i]) == "--add") {
            add = true;
        } else if (std::string_view(argv[i]) == "--shape" && i + 1 < argc) {
            shape = argv[++i];
        } else {
            dir = argv[i];
        }
    }
    if (!dir) {
        std::fputs("usage: tomewise_memory [--core-only [--add]] [--shape NAME] DIR\n", stderr);
        return 2;
    }
#ifndef TOMEWISE_BENCH_WINDOW
    coreOnly = true;
#endif
    tomewise::Catalogue& catalogue = tomewise::ProgramCatalogue();
    if (coreOnly) {
        tomewise::CatalogueFiles files(dir);
        tomewise::LoadBase(catalogue, files);
        if (!add) {
            Print("core: LoadBase", catalogue, dir, shape);
            return 0;
        }
        catalogue.mode = tomewise::kModeAdd;
        tomewise::PanelValues panel;
        panel.author = "Probe";
        panel.title = "Added";
        panel.genrePosition = 0;
        panel.shelfPosition = 0;
        const tomewise::ApplyResult added = tomewise::ApplyChange(catalogue, panel, files);
        if (added.kind != tomewise::ApplyKind::Added || added.saveError) {
            std::fputs("tomewise_memory: the Add failed\n", stderr);
            return 1;
        }
        Print("core: LoadBase and an Add", catalogue, dir, shape);
        return 0;
    }
#ifdef TOMEWISE_BENCH_WINDOW
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication application(argc, argv);
    tomewise::ui::TfrmMain window(catalogue, dir);
    window.show();
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    Print("window: loaded and shown", catalogue, dir, shape);
#endif
    return 0;
}
