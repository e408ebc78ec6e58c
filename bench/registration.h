// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace tomewise::bench {

// Registers one benchmark with the settings every benchmark here shares:
// wall-clock time (saves wait for the disk), in milliseconds.
template <typename Function, typename... Args>
benchmark::internal::Benchmark* Register(const std::string& name, Function function, Args... args) {
    return benchmark::RegisterBenchmark(
               name.c_str(), [function, args...](benchmark::State& state) { function(state, args...); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void RegisterCoreBenchmarks();
void RegisterImportBenchmarks();
void RegisterReportBenchmarks();
void RegisterWindowBenchmarks();  // only in builds with the window

}  // namespace tomewise::bench
