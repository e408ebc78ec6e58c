// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Drop-down entries at one height; a closed list's value cut with "…", the opened list widened.
#include "ui/pick_list_item_delegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace tomewise::ui {

// Shows a drop-down list in two states: closed, with its value shortened by an ellipsis to fit,
// and opened, with rows of a fixed height and room for the longest entry. The delegate serves the
// opened list, keeping Qt's width and replacing the height. ElideCurrentEntry hangs an event
// filter on the combo box, which widens the opened list on a mouse or key press and paints the
// closed box itself.
PickListItemDelegate::PickListItemDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

QSize PickListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_};
}

namespace {

// Paints the closed list as QComboBox does, with its value elided to the
// room the style gives it; widens the opened list to its longest entry.
class CurrentEntryElision : public QObject {
  public:
    explicit CurrentEntryElision(QComboBox& list) : QObject(&list), list_(list) {
        list.installEventFilter(this);
        list.view()->setTextElideMode(Qt::ElideNone);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &list_) return false;
        // Runs before the box sees the press that may open the list; the press itself is passed
        // on.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) FitOpenedList();
        if (event->type() != QEvent::Paint) return false;
        QStylePainter painter(&list_);
        QStyleOptionComboBox option;
        option.initFrom(&list_);
        option.editable = false;
        option.frame = list_.hasFrame();
        option.currentText = list_.currentText();
        option.iconSize = list_.iconSize();
        option.subControls = QStyle::SC_All;
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect room =
            list_.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list_);
        option.currentText = list_.fontMetrics().elidedText(option.currentText, Qt::ElideRight, room.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        // Keeps QComboBox from painting its own uncut text over this.
        return true;
    }

  private:
    void FitOpenedList() {
        QAbstractItemView& view = *list_.view();
        const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        // A box 81 wide with a longest entry of 150 and a scroll bar of 17 gives the list at least
        // 167.
        view.setMinimumWidth(std::max(list_.width(), view.sizeHintForColumn(0) + scrollBar));
    }

    QComboBox& list_;
};

}  // namespace

// The filter is a child of the list and is deleted with it, so no pointer is kept.
void ElideCurrentEntry(QComboBox& list) { new CurrentEntryElision(list); }

}  // namespace tomewise::ui
