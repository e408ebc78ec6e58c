// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What Apply does to the catalogue: the panel's values checked, an edit, an add or a delete saved.
#include "ops/record_changes.h"

#include <optional>
#include <string_view>
#include <utility>

#include "store/field_text.h"
#include "store/load_base.h"
#include "store/save_base.h"

namespace tomewise {

namespace {

// The window's texts are held to the field's rule for the lines of the file
// only: its line edits keep them within a field's length.
bool HoldsSeparator(std::string_view text) { return CheckFieldBytes(text, FieldRule::LineShape).has_value(); }

// The refusal for values that an edit or an add must not store, or Nothing
// when they may be stored. A "$" or a line break would shift the fields of
// the line at the next load; a genre or shelf outside its table could not be
// resolved by it.
ApplyKind RefusalOfValues(const Catalogue& catalogue, const PanelValues& panel) {
    if (panel.author.empty() || panel.title.empty()) {
        return ApplyKind::FieldsEmpty;
    }
    if (HoldsSeparator(panel.author) || HoldsSeparator(panel.title)) {
        return ApplyKind::FieldsHoldSeparator;
    }
    if (panel.hasUnencodableText) {
        return ApplyKind::FieldsUnencodable;
    }
    if (panel.genrePosition < 0 || panel.genrePosition > catalogue.janrMax || panel.shelfPosition < 0 ||
        panel.shelfPosition > catalogue.polkaMax) {
        return ApplyKind::GenreOrShelfNotPicked;
    }
    return ApplyKind::Nothing;
}

// The year picked in the year list, or nothing when no entry is picked.
std::optional<std::int32_t> PickedYear(const PanelValues& panel) {
    if (panel.yearPosition < 0 || panel.yearPosition > kLastListedYear - kFirstListedYear) {
        return std::nullopt;
    }
    return kFirstListedYear + panel.yearPosition;
}

// Everything but ID and GOD from the panel; the genre and shelf positions
// were checked against the tables, which give the names.
void StorePanelValues(const Catalogue& catalogue, cBook& book, const PanelValues& panel) {
    book.AVTOR = panel.author;
    book.NAME = panel.title;
    book.JANR.ID = panel.genrePosition;
    book.JANR.NAME = catalogue.janrs[static_cast<std::size_t>(panel.genrePosition)].NAME;
    book.POLKA.ID = panel.shelfPosition;
    book.POLKA.NAME = catalogue.polkas[static_cast<std::size_t>(panel.shelfPosition)].NAME;
}

// Keeps books at bookCount + 2 slots, so there is always a spare slot.
void FitBookSlots(Catalogue& catalogue) {
    catalogue.books.resize(static_cast<std::size_t>(catalogue.bookCount) + 2);
}

// Writes the changed catalogue and reads it back. When the save fails, the
// change stays in memory and the files are not read back, since that would
// bring the old file back; the next save tries again.
ApplyResult SaveAndReload(Catalogue& catalogue, CatalogueFiles& files, ApplyKind kind) {
    ApplyResult result;
    result.kind = kind;
    result.changed = true;
    const Expected<SaveOutcome> saved = SaveBase(catalogue, files);
    if (!saved) {
        result.saveError = saved.error();
        return result;
    }
    result.loadReport = LoadBase(catalogue, files);
    result.reloaded = true;
    result.rewrittenInPlace = saved.value().rewrittenInPlace;
    return result;
}

ApplyResult Refusal(ApplyKind kind) {
    ApplyResult result;
    result.kind = kind;
    return result;
}

ApplyResult ChangeCurrent(Catalogue& catalogue, const PanelValues& panel) {
    if (!catalogue.IsBookSlot(catalogue.curRec)) {
        return Refusal(ApplyKind::NoCurrentBook);
    }
    if (const ApplyKind refusal = RefusalOfValues(catalogue, panel); refusal != ApplyKind::Nothing) {
        return Refusal(refusal);
    }
    cBook& book = catalogue.books[static_cast<std::size_t>(catalogue.curRec)];
    StorePanelValues(catalogue, book, panel);
    // No year picked keeps the year the book has.
    if (const std::optional<std::int32_t> year = PickedYear(panel)) {
        book.GOD = *year;
    }
    ApplyResult result;
    result.kind = ApplyKind::Changed;
    result.changed = true;
    return result;
}

ApplyResult AddBook(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files) {
    if (const ApplyKind refusal = RefusalOfValues(catalogue, panel); refusal != ApplyKind::Nothing) {
        return Refusal(refusal);
    }
    catalogue.bookCount += 1;
    FitBookSlots(catalogue);
    catalogue.curRec = catalogue.bookCount;
    cBook& book = catalogue.books[static_cast<std::size_t>(catalogue.bookCount)];
    book.ID = catalogue.bookCount;
    StorePanelValues(catalogue, book, panel);
    book.GOD = PickedYear(panel).value_or(0);
    return SaveAndReload(catalogue, files, ApplyKind::Added);
}

ApplyResult DeleteCurrent(Catalogue& catalogue, CatalogueFiles& files) {
    if (!catalogue.IsBookSlot(catalogue.curRec)) {
        return Refusal(ApplyKind::NoCurrentBook);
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
    return SaveAndReload(catalogue, files, ApplyKind::Deleted);
}

}  // namespace

ApplyResult ApplyChange(Catalogue& catalogue, const PanelValues& panel, CatalogueFiles& files) {
    switch (catalogue.mode) {
        case kModeEdit:
            return ChangeCurrent(catalogue, panel);
        case kModeAdd:
            return AddBook(catalogue, panel, files);
        case kModeDelete:
            return DeleteCurrent(catalogue, files);
        default:
            return {};
    }
}

}  // namespace tomewise
