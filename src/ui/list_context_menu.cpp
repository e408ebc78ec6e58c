// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's menu built and its actions sent to the printing and the report boxes.
#include "ui/list_context_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "texts/window_text.h"
#include "ui/book_list_view.h"
#include "ui/busy_cursor.h"
#include "ui/error_box.h"
#include "ui/list_selection.h"
#include "ui/report_dialogs.h"
#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

const char* const kPdfFilter = "PDF (*.pdf)";

// A proposed file in the user's documents folder.
QString ProposedFile(const char* baseName, const char* suffix) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(FromUtf8(baseName) + QLatin1Char('.') + QString::fromLatin1(suffix));
}

}  // namespace

ListCommands::ListCommands(QWidget& window, const Catalogue& catalogue, BookListView& list,
                           ListSelection& selection, QAbstractButton& find,
                           std::filesystem::path catalogueDir)
    : QObject(&window),
      window_(window),
      catalogue_(catalogue),
      list_(list),
      selection_(selection),
      catalogueDir_(std::move(catalogueDir)) {
    menu_ = new QMenu(&window);
    menu_->setObjectName(QStringLiteral("mnuList"));
    menu_->setAccessibleName(FromUtf8(kListMenuName));
    menu_->setTitle(FromUtf8(kListMenuTitle));
    // A popup is a window of its own, which takes no font from its parent.
    menu_->setFont(window.font());
    QAction* print = AddCommand("actPrint", kPrintCommand, &ListCommands::PrintList);
    print->setShortcut(QKeySequence::Print);
    AddCommand("actSavePdf", kSavePdfCommand, &ListCommands::SaveListAsPdf);
    menu_->addSeparator();
    AddCommand("actDuplicates", kDuplicatesCommand, &ListCommands::ShowDuplicates);
    AddCommand("actStatistics", kStatisticsCommand, &ListCommands::ShowStatistics);

    // Find's clicked handler runs first and selects its hits; anything that
    // replaces the selection afterwards (a reload, a sort, Apply) ends them.
    connect(&find, &QAbstractButton::clicked, this,
            [this] { findRows_ = selection_.selectedRowCount() > 0; });
    connect(&selection_, &ListSelection::selectionReplaced, this, [this] { findRows_ = false; });

    list_.installEventFilter(this);
    list_.viewport()->installEventFilter(this);
    window_.installEventFilter(this);
}

QAction* ListCommands::AddCommand(const char* name, const char* caption, void (ListCommands::*command)()) {
    auto* action = new QAction(FromUtf8(caption), &window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    menu_->addAction(action);
    // The window holds the action too, so that its shortcut works wherever
    // the focus is in the window.
    window_.addAction(action);
    return action;
}

void ListCommands::OpenMenu(QPoint at) {
    menu_->setFont(window_.font());
    menu_->popup(at);
}

void ListCommands::OpenMenu() {
    QWidget* viewport = list_.viewport();
    QPoint at(0, 0);
    const int row = selection_.FocusMark();
    if (row >= 0) {
        const QRect rect = list_.visualRect(list_.model()->index(row, 0));
        if (viewport->rect().intersects(rect)) at = QPoint(rect.left() + 8, rect.bottom());
    }
    at.setY(std::clamp(at.y(), 0, viewport->height()));
    OpenMenu(viewport->mapToGlobal(at));
    // Opened from the keyboard, the menu stands on its first command, so
    // that a screen reader says at once where the focus went. The window
    // system may report the window active again as the menu takes the
    // keyboard; the command is reached after that, or a screen reader,
    // having followed the focus into the menu, would then say the window's
    // title as if the menu had closed.
    standOnFirst_ = true;
    QTimer::singleShot(kWindowSystemMs, this, &ListCommands::StandOnFirstCommand);
}

void ListCommands::StandOnFirstCommand() {
    if (!standOnFirst_) return;
    standOnFirst_ = false;
    if (menu_->isVisible() && menu_->activeAction() == nullptr) {
        menu_->setActiveAction(menu_->actions().value(0));
    }
}

bool ListCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::WindowActivate && event->spontaneous()) StandOnFirstCommand();
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The right button opens the menu and leaves the selection, so
            // that Find's rows stay the ones printed.
            if (watched == list_.viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                OpenMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == list_.viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                return true;
            }
            break;
        case QEvent::ContextMenu: {
            // The right button's own was handled at its press.
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            if (menuEvent->reason() == QContextMenuEvent::Keyboard) OpenMenu();
            return true;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (watched == &list_ && ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                                      (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))) {
                OpenMenu();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

BookSlots ListCommands::ListedBooks() const {
    BookSlots books;
    if (!findRows_) return books;
    const int rows = selection_.RowCount();
    for (int row = 0; row < rows; ++row) {
        if (selection_.isRowSelected(row)) books.push_back(row + 1);  // row r shows books[r + 1]
    }
    return books;
}

void ListCommands::Print(ListReport kind, const BookSlots& books, QWidget* over) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    QString failure;
    ShowPrintDialog(over, printer, [&](QPrinter& shown) {
        BusyCursor busy;
        failure = PrintListReport(catalogue_, kind, books, shown);
    });
    if (!failure.isEmpty()) ShowErrorBox(failure);
}

void ListCommands::Save(ListReport kind, const BookSlots& books, QWidget* over, bool pdfOnly) {
    const char* baseName = kind == ListReport::Inventory    ? kInventoryFileName
                           : kind == ListReport::Duplicates ? kDuplicatesFileName
                                                            : kStatisticsFileName;
    QStringList filters{FromUtf8(kPdfFilter)};
    if (!pdfOnly) filters.prepend(FromUtf8(kTextFilter));
    QString filter = filters.front();
    const QString path = AskSaveFileName(over, FromUtf8(pdfOnly ? kSavePdfTitle : kSaveReportTitle),
                                         ProposedFile(baseName, pdfOnly ? "pdf" : "txt"), filters, filter);
    if (path.isEmpty()) return;
    const bool pdf = pdfOnly || filter == FromUtf8(kPdfFilter) ||
                     path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    BusyCursor busy;
    const QString failure =
        SaveListReport(catalogue_, kind, books, path, pdf ? SavedForm::Pdf : SavedForm::Text, catalogueDir_);
    busy.End();
    if (!failure.isEmpty()) ShowErrorBox(failure);
}

void ListCommands::PrintList() { Print(ListReport::Inventory, ListedBooks(), &window_); }

void ListCommands::SaveListAsPdf() { Save(ListReport::Inventory, ListedBooks(), &window_, /*pdfOnly=*/true); }

void ListCommands::ShowReport(ListReport kind, const char* objectName, const char* title) {
    QString text;
    {
        const BusyCursor busy;
        text = ListReportText(catalogue_, kind, {});
    }
    auto* dialog = new ReportDialog(&window_, objectName, FromUtf8(title), text);
    dialog->setFont(window_.font());
    dialog->SetSave([this, kind, dialog] { Save(kind, {}, dialog, /*pdfOnly=*/false); });
    dialog->SetPrint([this, kind, dialog] { Print(kind, {}, dialog); });
    dialog->open();
}

void ListCommands::ShowDuplicates() {
    ShowReport(ListReport::Duplicates, "dlgDuplicates", kDuplicatesDialogTitle);
}

void ListCommands::ShowStatistics() {
    ShowReport(ListReport::Statistics, "dlgStatistics", kStatisticsDialogTitle);
}

}  // namespace tomewise::ui
