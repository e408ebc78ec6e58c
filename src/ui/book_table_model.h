// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list as a table read straight from the catalogue, with no copy of the books.
#pragma once

#include <QAbstractTableModel>

#include "store/book_columns.h"
#include "store/catalogue.h"

namespace tomewise::ui {

// The book list as a table read straight from the catalogue: row r shows
// books[r + 1], one row for each of the bookCount books, one column for each
// of kBookColumns. The model holds no copy of the books; it answers from the
// catalogue as it is at the moment of the question, so every change of the
// books goes through ResetAround.
class BookTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumnCount = static_cast<int>(kBookColumnCount);

    explicit BookTableModel(const Catalogue& catalogue, QObject* parent = nullptr);

    // Caption and width of each column, in order.
    static QString ColumnCaption(int column);
    static int ColumnWidth(int column);

    // Runs change(), which reorders, reloads or otherwise changes the books,
    // between the model's beginResetModel() and endResetModel() (the latter
    // also when change() throws): views forget the rows before the first
    // book moves and ask for them again afterwards. Returns what change()
    // returns.
    template <typename Change>
    auto ResetAround(Change&& change) {
        beginResetModel();
        struct EndReset {
            BookTableModel* model;
            ~EndReset() { model->endResetModel(); }
        } endReset{this};
        return change();
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    const Catalogue& catalogue_;
};

}  // namespace tomewise::ui
