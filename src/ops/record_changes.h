#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/data_files.h"
#include "store/error.h"

namespace tomewise {

// What the active-record panel holds when Apply is pressed, with the texts
// already converted to Windows-1251.
struct PanelValues {
    std::string author;
    std::string title;
    std::string yearText;          // text of the year list, empty when nothing is selected
    std::int32_t genreIndex = -1;  // selected position in the genre list, -1 for none
    std::string genreName;
    std::int32_t shelfIndex = -1;
    std::string shelfName;
    // The window could not convert the author or title to Windows-1251.
    bool hasUnencodableText = false;
};

struct ApplyResult {
    std::string message;  // status-line message (UTF-8)
    // Why the save failed, when it did: the message then ends before the
    // reason, which the window words.
    std::optional<Error> saveError;
    bool changed = false;   // the catalogue in memory was changed
    bool reloaded = false;  // the files were saved and read back
    LoadReport loadReport;  // what the reload found, when reloaded
};

// The data side of the Apply button for catalogue.mode: 1 changes books[curRec]
// in place, 2 appends a book and saves and reloads, 3 deletes books[curRec]
// and saves and reloads. Refusals change nothing and say why in the message.
ApplyResult ApplyChange(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files);

}  // namespace tomewise
