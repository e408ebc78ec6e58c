// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's one catalogue, never freed.
#include "store/catalogue.h"

namespace tomewise {

Catalogue& ProgramCatalogue() {
    // Left to the end of the process: freeing a million books one by one
    // would only make Exit wait. The pointer keeps them reachable, so a leak
    // checker does not count them.
    static auto* const catalogue = new Catalogue;
    return *catalogue;
}

}  // namespace tomewise
