// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise_bench: the core and, in builds with the window, the real main
// window on Qt's offscreen platform, at 1 000, 10 000 and 100 000 books, and
// with --tomewise_million at 1 000 000 as well (--tomewise_sizes=N,M,... runs those sizes alone). Every data
// file is generated into a scratch directory that is removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "bench/bench_data.h"
#include "bench/registration.h"

#ifdef TOMEWISE_BENCH_WINDOW
#include <QApplication>
#include <QByteArray>
#endif

int main(int argc, char** argv) {
#ifdef TOMEWISE_BENCH_WINDOW
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication application(argc, argv);
#endif
    // Our own flag, taken out before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--tomewise_million") {
            tomewise::bench::WithMillion();
        } else if (argument.starts_with("--tomewise_sizes=")) {
            tomewise::bench::WithSizes(argument.substr(std::string_view("--tomewise_sizes=").size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    int status = 0;
    try {
        tomewise::bench::RegisterCoreBenchmarks();
        tomewise::bench::RegisterImportBenchmarks();
        tomewise::bench::RegisterReportBenchmarks();
#ifdef TOMEWISE_BENCH_WINDOW
        tomewise::bench::RegisterWindowBenchmarks();
#endif
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tomewise_bench: %s\n", error.what());
        status = 1;
    }
    benchmark::Shutdown();
    tomewise::bench::RemoveScratch();
    return status;
}
