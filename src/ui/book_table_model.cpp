// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's model: cells read from the catalogue, column captions and widths, resets.
#include "ui/book_table_model.h"

#include <array>

#include "texts/book_column_caption.h"
#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

// The width of a column in pixels.
constexpr int WidthOf(BookColumn column) {
    switch (column) {
        case BookColumn::Id:
            return 30;
        case BookColumn::Author:
        case BookColumn::Title:
            return 100;
        case BookColumn::Year:
        case BookColumn::Genre:
        case BookColumn::Shelf:
            return 90;
        case BookColumn::Count:
            break;
    }
    // Reached for Count, which marks the end of the columns and has no width of its own.
    return 0;
}

// The cast turns a negative column into a huge index, so at() rejects it just as it does one past
// the end.
BookColumn ColumnAt(int column) { return kBookColumns.at(static_cast<std::size_t>(column)); }

}  // namespace

// Only a reference is kept, so the catalogue must outlive the model.
BookTableModel::BookTableModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue) {}

QString BookTableModel::ColumnCaption(int column) {
    // The view carries its own length, which is passed on because a string_view need not end in a
    // null.
    const std::string_view caption = BookColumnCaption(ColumnAt(column));
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

int BookTableModel::ColumnWidth(int column) { return WidthOf(ColumnAt(column)); }

int BookTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no rows below them. A negative bookCount counts as
    // an empty list.
    return parent.isValid() ? 0 : std::max(catalogue_.bookCount, 0);
}

int BookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant BookTableModel::data(const QModelIndex& index, int role) const {
    // The row must fit both bookCount and the stored books. With bookCount 5 but books.size() 4,
    // rows 0 to 2 show books[1] to books[3], while rows 3 and 4 stay blank.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        static_cast<std::size_t>(index.row()) + 1 >= catalogue_.books.size()) {
        return {};
    }
    const cBook& book = catalogue_.books[static_cast<std::size_t>(index.row()) + 1];
    switch (ColumnAt(index.column())) {
        case BookColumn::Id:
            return QString::number(book.ID);
        case BookColumn::Author:
            return FromCp1251(book.AVTOR);
        case BookColumn::Title:
            return FromCp1251(book.NAME);
        case BookColumn::Year:
            // QString::number() ignores the locale, so 1999 gets no group separator.
            return QString::number(book.GOD);
        case BookColumn::Genre:
            return FromCp1251(book.JANR.NAME);
        case BookColumn::Shelf:
            return FromCp1251(book.POLKA.NAME);
        case BookColumn::Count:
            break;
    }
    return {};
}

QVariant BookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The section is checked before ColumnCaption(), whose lookup throws when out of range.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return {};
    }
    return ColumnCaption(section);
}

Qt::ItemFlags BookTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Without Qt::ItemIsEditable, views open no editor on a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tomewise::ui
