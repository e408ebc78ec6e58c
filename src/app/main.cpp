// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Tomewise: the catalogue of a home book collection. It reads no command line.

#include <memory>

#include "store/catalogue.h"
#include "ui/frm_main.h"
#include "ui/window_run.h"
#include "ui/window_system_start.h"

namespace {

// The program's catalogue. Its arrays are left to the end of the process:
// freeing a million books one by one would only make Exit wait. The pointer
// keeps them reachable, so a leak checker does not count them.
tomewise::Catalogue* const kCatalogue = new tomewise::Catalogue;

}  // namespace

int main() {
    const auto app = tomewise::ui::StartApplication();
    const int status =
        tomewise::ui::RunMainWindow([] { return std::make_unique<tomewise::ui::TfrmMain>(*kCatalogue); });
    // The window is gone; the record it showed is released with it.
    kCatalogue->activeBook = tomewise::cBook{};
    return status;
}
