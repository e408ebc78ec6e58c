// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <QAbstractTableModel>

#include "store/book_columns.h"
#include "store/catalogue.h"

namespace tomewise::ui {

// The book list as a table read straight from the catalogue: row r shows
// books[r + 1]. Nothing is copied, so a refill after the catalogue changed is
// just a reset.
class BookTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumnCount = static_cast<int>(kBookColumnCount);

    explicit BookTableModel(const Catalogue& catalogue, QObject* parent = nullptr);

    // Caption and width of each column, in order.
    static QString ColumnCaption(int column);
    static int ColumnWidth(int column);

    // Rebuilds every row from the catalogue as it is now.
    void Refill();

    // Runs change(), which reorders, reloads or otherwise changes the books,
    // inside a reset of the model: the view lets go of its rows before the
    // first book moves and reads them again once the change is complete, so
    // the list never shows rows that disagree with its selection. Returns
    // what change() returns.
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
