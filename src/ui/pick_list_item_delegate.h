// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The entries of a drop-down list at one fixed height, and a long value cut to fit.
#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace tomewise::ui {

// Draws the entries of a drop-down list at one fixed height.
class PickListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    PickListItemDelegate(int itemHeight, QObject* parent);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int itemHeight_;
};

// The drop-down list shows a value too long for it cut with "…", and its
// opened list is wide enough for every entry in full.
void ElideCurrentEntry(QComboBox& list);

}  // namespace tomewise::ui
