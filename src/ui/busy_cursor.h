// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The wait cursor over the whole program while a long command works.
#pragma once

namespace tomewise::ui {

// The wait cursor over the whole program while a command that can take long
// at a large catalogue works (a sort, a search, a save and reload): from
// construction to End() or destruction, whichever comes first. A dialog the
// command then shows must come after End().
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void End();

  private:
    bool shown_ = true;
};

}  // namespace tomewise::ui
