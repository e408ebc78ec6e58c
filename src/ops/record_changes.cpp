#include "ops/record_changes.h"

#include <string_view>
#include <utility>

#include "ops/messages.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

bool HoldsSeparator(std::string_view text) { return text.find_first_of("$\r\n") != std::string_view::npos; }

// The refusal for values that an edit or an add must not store, or nullptr
// when they may be stored. A "$" or a line break would shift the fields of
// the line at the next load; a genre or shelf outside its table could not be
// resolved by it.
const char* RefusalOfValues(const Catalogue& catalogue, const PanelValues& panel) {
    if (panel.author.empty() || panel.title.empty()) {
        return kMsgFieldsEmpty;
    }
    if (HoldsSeparator(panel.author) || HoldsSeparator(panel.title)) {
        return kMsgFieldsHoldSeparator;
    }
    if (panel.hasUnencodableText) {
        return kMsgFieldsUnencodable;
    }
    if (panel.genreIndex < 0 || panel.genreIndex > catalogue.janrMax || panel.shelfIndex < 0 ||
        panel.shelfIndex > catalogue.polkaMax) {
        return kMsgPickGenreAndShelf;
    }
    return nullptr;
}

// Everything but ID and GOD from the panel.
void StorePanelValues(cBook& book, const PanelValues& panel) {
    book.AVTOR = panel.author;
    book.NAME = panel.title;
    book.JANR.ID = panel.genreIndex;
    book.JANR.NAME = panel.genreName;
    book.POLKA.ID = panel.shelfIndex;
    book.POLKA.NAME = panel.shelfName;
}

// Keeps books at bookCount + 2 slots, so there is always a spare slot.
void FitBookSlots(Catalogue& catalogue) {
    catalogue.books.resize(static_cast<std::size_t>(catalogue.bookCount) + 2);
}

// Writes the changed catalogue and reads it back. When the save fails, the
// change stays in memory and the files are not read back, since that would
// bring the old file back; the next save tries again.
ApplyResult SaveAndReload(Catalogue& catalogue, CatalogueFiles& files, const char* successMessage) {
    ApplyResult result;
    result.changed = true;
    const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    if (!saved) {
        result.message = kMsgSaveFailedPrefix;
        result.saveError = saved.error();
        return result;
    }
    result.loadReport = LoadBase(catalogue, files);
    result.reloaded = true;
    result.message = successMessage;
    if (saved.value().rewrittenInPlace) {
        result.message += std::string(" ") + kMsgSavedWithoutBackup;
    }
    return result;
}

ApplyResult Refusal(const char* message) {
    ApplyResult result;
    result.message = message;
    return result;
}

ApplyResult ChangeCurrent(Catalogue& catalogue, const PanelValues& panel) {
    if (!catalogue.IsBookSlot(catalogue.curRec)) {
        return Refusal(kMsgSelectRecordFirst);
    }
    if (const char* refusal = RefusalOfValues(catalogue, panel)) {
        return Refusal(refusal);
    }
    cBook& book = catalogue.books[static_cast<std::size_t>(catalogue.curRec)];
    StorePanelValues(book, panel);
    // No year picked keeps the year the book has.
    if (!panel.yearText.empty()) {
        book.GOD = ParseNumber(panel.yearText);
    }
    ApplyResult result;
    result.changed = true;
    result.message = kMsgChanged;
    return result;
}

ApplyResult AddBook(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files) {
    if (const char* refusal = RefusalOfValues(catalogue, panel)) {
        return Refusal(refusal);
    }
    catalogue.bookCount += 1;
    FitBookSlots(catalogue);
    catalogue.curRec = catalogue.bookCount;
    cBook& book = catalogue.books[static_cast<std::size_t>(catalogue.bookCount)];
    book.ID = catalogue.bookCount;
    StorePanelValues(book, panel);
    book.GOD = ParseNumber(panel.yearText);
    return SaveAndReload(catalogue, files, kMsgAdded);
}

ApplyResult DeleteCurrent(Catalogue& catalogue, CatalogueFiles& files) {
    if (!catalogue.IsBookSlot(catalogue.curRec)) {
        return Refusal(kMsgSelectRecordFirst);
    }
    std::vector<cBook>& books = catalogue.books;
    for (std::int32_t i = catalogue.curRec; i < catalogue.bookCount; ++i) {
        books[static_cast<std::size_t>(i)] = std::move(books[static_cast<std::size_t>(i) + 1]);
        books[static_cast<std::size_t>(i)].ID = i;
    }
    // The slot of the old last book becomes the clean spare slot.
    books[static_cast<std::size_t>(catalogue.bookCount)] = cBook{};
    catalogue.bookCount -= 1;
    FitBookSlots(catalogue);
    return SaveAndReload(catalogue, files, kMsgDeleted);
}

}  // namespace

ApplyResult ApplyChange(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files) {
    switch (catalogue.mode) {
        case 1:
            return ChangeCurrent(catalogue, panel);
        case 2:
            return AddBook(catalogue, panel, files);
        case 3:
            return DeleteCurrent(catalogue, files);
        default:
            return {};
    }
}

}  // namespace tomewise
