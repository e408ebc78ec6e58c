// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Loading a catalogue: the three data files read into a Catalogue, with a
// report of everything that was wrong in them.
#pragma once

#include "store/catalogue.h"
#include "store/catalogue_file_names.h"
#include "store/catalogue_files.h"
#include "store/load_report.h"

namespace tomewise {

// Reads the three data files of the folder into `catalogue`, replacing its
// books and tables (curRec, mode and activeBook are left as they are), each
// file once from start to end, keeping no more of a line than its fields
// keep. Never fails as a whole: whatever could be read is loaded and
// everything that was wrong is in the report. Notes in `files` whether the
// book file loaded cleanly and whether its original must be kept.
//
// Repeated authors and titles share the bytes of their first occurrence
// where the load finds that this pays (a real library's catalogue), which
// keeps less in memory but makes the load and every later walk over the
// texts slower; a program that reads the books once, start to end, asks for
// TextSharing::Never.
enum class TextSharing { WherePays, Never };
LoadReport LoadBase(Catalogue& catalogue, CatalogueFiles& files,
                    TextSharing sharing = TextSharing::WherePays);

}  // namespace tomewise
