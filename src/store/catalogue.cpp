// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/catalogue.h"

namespace tomewise {

Catalogue& ProgramCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace tomewise
