// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Tomewise: the catalogue of a home book collection. It reads no command line.

#include <cstdio>
#include <memory>
#include <optional>

#include "app/start_folder.h"
#include "app/thread_room.h"
#include "platform/memory_blocks.h"
#include "platform/utf8_path.h"
#include "store/catalogue.h"
#include "texts/window_text.h"
#include "ui/frm_main.h"
#include "ui/window_run.h"
#include "ui/window_system_start.h"

#if defined(__SANITIZE_ADDRESS__)
// A record holds the pointers of its texts at 4-byte alignment; the leak
// checker must look at such words too, to see that the catalogue left to the
// end of the process still refers to its texts.
extern "C" const char* __lsan_default_options() { return "use_unaligned=1"; }
#endif

// Qt for Windows starts the program through its own WinMain, which calls
// main with the command line; it is not read.
int main(int /*argc*/, char** /*argv*/) {
    // The folder as the program was started in it, before anything else can
    // move the current folder.
    const tomewise::StartFolder start = tomewise::TakeStartFolder();
    // Blocks of a quarter megabyte and more are mapped on their own and go
    // back to the system when freed, so that what a Sort, an Exit's save or
    // a reload held for a moment does not stay in the resident set.
    tomewise::platform::TuneAllocatorForLargeCatalogues();
    tomewise::UseSmallThreadStacks();
    const auto app = tomewise::ui::StartApplication();
    if (!tomewise::ThreadsCanStart()) {
        // No box: showing one needs the very threads that cannot start.
        std::fputs(tomewise::kNoMemoryToStart, stderr);
        return 1;
    }
    const int status = tomewise::ui::RunMainWindow([&start]() -> std::unique_ptr<tomewise::ui::TfrmMain> {
        const std::optional<QString> folder = tomewise::OpenStartFolder(start, tomewise::ProgramStartPlace(),
                                                                        tomewise::StandardStartQuestions());
        if (!folder) return nullptr;
        return std::make_unique<tomewise::ui::TfrmMain>(tomewise::ProgramCatalogue(),
                                                        tomewise::PathFromUtf8(folder->toStdString()));
    });
    // The window is gone; the record it showed is released with it.
    tomewise::ProgramCatalogue().activeBook = tomewise::cBook{};
    return status;
}
