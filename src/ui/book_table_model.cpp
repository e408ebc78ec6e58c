// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ui/book_table_model.h"

#include <array>

#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

struct Column {
    const char* caption;  // UTF-8
    int width;
};

const std::array<Column, BookTableModel::kColumnCount> kColumns = {{
    {"ID", 30},
    {"Автор(ы)", 100},
    {"Название", 100},
    {"Год издания", 90},
    {"Жанр/Область", 90},
    {"Полка", 90},
}};

}  // namespace

BookTableModel::BookTableModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue) {}

QString BookTableModel::ColumnCaption(int column) { return QString::fromUtf8(kColumns.at(column).caption); }

int BookTableModel::ColumnWidth(int column) { return kColumns.at(column).width; }

void BookTableModel::Refill() {
    beginResetModel();
    endResetModel();
}

int BookTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(catalogue_.bookCount, 0);
}

int BookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant BookTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const cBook& book = catalogue_.books[static_cast<std::size_t>(index.row()) + 1];
    switch (index.column()) {
        case 0:
            return QString::number(book.ID);
        case 1:
            return FromCp1251(book.AVTOR);
        case 2:
            return FromCp1251(book.NAME);
        case 3:
            return QString::number(book.GOD);
        case 4:
            return FromCp1251(book.JANR.NAME);
        case 5:
            return FromCp1251(book.POLKA.NAME);
        default:
            return {};
    }
}

QVariant BookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return {};
    }
    return ColumnCaption(section);
}

Qt::ItemFlags BookTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tomewise::ui
