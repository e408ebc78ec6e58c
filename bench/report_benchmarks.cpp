// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// tomewise-report's work at each size of a realistic catalogue (authors and
// titles repeat as in a real library): the content of each report made
// from the loaded books and written as text (and, where Qt is built, the
// inventory as PDF), the bytes handed to a sink that keeps none.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_data.h"
#include "bench/registration.h"
#include "report/report_model.h"
#include "report/report_text.h"
#ifdef TOMEWISE_BENCH_REPORT_PDF
#include "report_pdf/report_pdf.h"
#endif

namespace tomewise::bench {

namespace {

struct Kind {
    ReportKind kind;
    const char* name;
};
constexpr Kind kKinds[] = {{ReportKind::Inventory, "inventory"},
                           {ReportKind::Duplicates, "duplicates"},
                           {ReportKind::Statistics, "statistics"}};

void BM_ReportText(benchmark::State& state, std::int32_t count, ReportKind kind) {
    const Catalogue& catalogue = DataFor(count, synthetic::Style::Realistic).shuffled;
    const BookSelection selection = SelectBooks(catalogue, {}).value();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const Report report = MakeReport(catalogue, kind, selection);
        PutReportText(catalogue, report, [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

#ifdef TOMEWISE_BENCH_REPORT_PDF
void BM_ReportPdf(benchmark::State& state, std::int32_t count, ReportKind kind) {
    const Catalogue& catalogue = DataFor(count, synthetic::Style::Realistic).shuffled;
    const BookSelection selection = SelectBooks(catalogue, {}).value();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Outcome<std::string> pdf = RenderReportPdf(catalogue, MakeReport(catalogue, kind, selection));
        if (!pdf) {
            state.SkipWithError(pdf.error().lines.front().c_str());
            return;
        }
        bytes = pdf.value().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
#endif

}  // namespace

void RegisterReportBenchmarks() {
    for (std::int32_t count : Sizes()) {
        for (const Kind& kind : kKinds) {
            Register(Named(std::string("report/") + kind.name + "/text", count), BM_ReportText, count,
                     kind.kind);
#ifdef TOMEWISE_BENCH_REPORT_PDF
            // A PDF of a million books is not a thing anyone prints.
            if (count <= 100000) {
                Register(Named(std::string("report/") + kind.name + "/pdf", count), BM_ReportPdf, count,
                         kind.kind)
                    ->Iterations(1);
            }
#endif
        }
    }
}

}  // namespace tomewise::bench
