// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The real main window on Qt's offscreen platform, driven through its
// controls as a user would: start-up to a shown window, FillView, Find, Sort
// and the Apply of an Add. Each measurement ends once the events it caused
// (the repaint included) have been processed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <memory>
#include <string>

#include "bench/bench_data.h"
#include "bench/registration.h"
#include "ops/search.h"
#include "store/cp1251.h"
#include "store/load_base.h"
#include "tools/synthetic_catalogue.h"
#include "ui/frm_main.h"
#include "ui/list_selection.h"

namespace tomewise::bench {

namespace {

using synthetic::Query;
using ui::TfrmMain;

void Settle() { QApplication::processEvents(); }

QString Unicode(const std::string& cp1251) { return QString::fromStdU16String(DecodeCp1251(cp1251)); }

template <typename Control>
Control& Find(TfrmMain& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) throw std::runtime_error(std::string("the window has no control ") + name);
    return *control;
}

// A window of its own over its own catalogue, shown and settled.
struct ShownWindow {
    explicit ShownWindow(const std::filesystem::path& dir)
        : catalogue(std::make_unique<Catalogue>()), window(std::make_unique<TfrmMain>(*catalogue, dir)) {
        window->show();
        Settle();
    }
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<TfrmMain> window;
};

const std::filesystem::path& EmptyCatalogueDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path made = ScratchDir("data-0");
        std::string error = synthetic::WriteDataFiles(synthetic::MakeCatalogue(0), made);
        if (!error.empty()) throw std::runtime_error(error);
        return made;
    }();
    return dir;
}

// Construction with FormCreate (load and fill), show, and the first paint.
void StartUp(benchmark::State& state, const std::filesystem::path& dir, std::int32_t expected) {
    std::unique_ptr<ShownWindow> shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.reset();  // the previous window closes untimed
        state.ResumeTiming();
        shown = std::make_unique<ShownWindow>(dir);
    }
    if (shown->catalogue->bookCount != expected) state.SkipWithError("the window did not load every book");
}

void BM_StartupEmpty(benchmark::State& state) { StartUp(state, EmptyCatalogueDir(), 0); }

void BM_Startup(benchmark::State& state, std::int32_t count) { StartUp(state, DataFor(count).dir, count); }

void BM_FillView(benchmark::State& state, std::int32_t count) {
    ShownWindow shown(DataFor(count).dir);
    for (auto _ : state) {
        shown.window->FillView();
        Settle();
    }
}

// The selection a start-up leaves: the first row.
void SelectFirstRow(TfrmMain& window) {
    auto& list = Find<QAbstractItemView>(window, "lstB");
    list.selectionModel()->select(list.model()->index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Settle();
}

void BM_Find(benchmark::State& state, std::int32_t count, Query query) {
    ShownWindow shown(DataFor(count).dir);
    TfrmMain& window = *shown.window;
    Find<QLineEdit>(window, "edtSearch").setText(Unicode(synthetic::QueryText(query)));
    auto& search = Find<QPushButton>(window, "btnSearch");
    for (auto _ : state) {
        state.PauseTiming();
        SelectFirstRow(window);
        state.ResumeTiming();
        search.click();
        Settle();
    }
    const auto* selection = window.findChild<ui::ListSelection*>();
    const qsizetype selected = selection ? selection->selectedRowCount() : -1;
    if (selected != synthetic::ExpectedHits(query, count)) state.SkipWithError("Find selected other rows");
    state.counters["hits"] = static_cast<double>(selected);
}

void BM_SortRefill(benchmark::State& state, std::int32_t count, const char* button) {
    const SizeData& data = DataFor(count);
    ShownWindow shown(data.dir);
    TfrmMain& window = *shown.window;
    Find<QRadioButton>(window, button).setChecked(true);
    auto& sort = Find<QPushButton>(window, "btnSort");
    for (auto _ : state) {
        state.PauseTiming();
        shown.catalogue->books = data.shuffled.books;  // back to the order of the file
        window.FillView();
        Settle();
        state.ResumeTiming();
        sort.click();
        Settle();
    }
}

// Puts the book file back as it was, on disk, so that the timed save does
// not also wait for these bytes to be written out.
void RestoreFile(const std::filesystem::path& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot restore " + path.string());
    }
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        throw std::runtime_error("cannot restore " + path.string());
    }
}

// Add, type an author and a title, keep the first year, genre and shelf, and
// measure the press of "Создать": the save, the reload and the refill. Before
// each round the catalogue is put back to its original books.
void BM_AddApply(benchmark::State& state, std::int32_t count) {
    const SizeData& data = DataFor(count);
    const std::filesystem::path dir = CopyOfData(data, "apply-" + std::to_string(count));
    ShownWindow shown(dir);
    TfrmMain& window = *shown.window;
    auto& add = Find<QPushButton>(window, "btnAdd");
    auto& apply = Find<QPushButton>(window, "btnGo");
    auto& author = Find<QLineEdit>(window, "edtAVTOR");
    auto& title = Find<QLineEdit>(window, "edtNAME");
    auto prepare = [&] {
        RestoreFile(dir / kBookFileName, data.bookFile);
        CatalogueFiles files(dir);
        LoadBase(*shown.catalogue, files);
        window.FillView();
        add.click();
        author.setText(QString::fromUtf8("Новиков А. Б."));
        title.setText(QString::fromUtf8("Новая книга"));
        Settle();
    };
    // The first save of a run also keeps a backup of the old file.
    prepare();
    apply.click();
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        apply.click();
        Settle();
    }
    if (shown.catalogue->bookCount != count + 1) state.SkipWithError("the Add did not reach the catalogue");
}

}  // namespace

void RegisterWindowBenchmarks() {
    Register("ui/StartupEmpty", [](benchmark::State& state) { BM_StartupEmpty(state); });
    for (std::int32_t count : Sizes()) {
        Register(Named("ui/Startup", count), BM_Startup, count);
        Register(Named("ui/FillView", count), BM_FillView, count);
        for (auto [query, name] : {std::pair{Query::NoHit, "nohit"}, std::pair{Query::Half, "half"},
                                   std::pair{Query::All, "all"}}) {
            Register(Named(std::string("ui/Find/") + name, count), BM_Find, count, query);
        }
        for (auto [button, name] : {std::pair{"rbtnAVTOR", "author"}, std::pair{"rbtnNAME", "title"},
                                    std::pair{"rbtnGOD", "year"}}) {
            Register(Named(std::string("ui/SortRefill/") + name, count), BM_SortRefill, count, button);
        }
        Register(Named("ui/AddApply", count), BM_AddApply, count);
    }
}

}  // namespace tomewise::bench
