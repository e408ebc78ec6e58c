// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's menu (right button, Menu key, Shift+F10) and the window's report commands.
#pragma once

#include <QObject>
#include <QPoint>
#include <filesystem>

#include "store/catalogue.h"
#include "ui/list_printing.h"

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace tomewise::ui {

class BookListView;
class ListSelection;

// The book list's menu and the window's report commands:
//   «Печать…» (Ctrl+P)               the inventory of the listed books,
//                                    through the print dialog with a preview
//   «Сохранить список в PDF…»        the same inventory, as the report
//                                    tool's PDF, into a file the user picks
//   «Повторы…», «Статистика…»        the report's text in a box of its own
// The listed books are the rows Find selected while its selection stands
// (the user may add to it or take from it), else every book. The menu opens
// on the list by the right button (without touching the selection), the
// Menu key and Shift+F10. Nothing here changes the catalogue.
class ListCommands : public QObject {
    Q_OBJECT
  public:
    ListCommands(QWidget& window, const Catalogue& catalogue, BookListView& list, ListSelection& selection,
                 QAbstractButton& find, std::filesystem::path catalogueDir);

    [[nodiscard]] QMenu& Menu() const { return *menu_; }
    // Opens the menu at a point of the screen; without one, at the focus
    // mark's row (or the list's corner).
    void OpenMenu();
    void OpenMenu(QPoint at);

    void PrintList();
    void SaveListAsPdf();
    void ShowDuplicates();
    void ShowStatistics();

    // The books the inventory covers: Find's rows while they stand, else
    // empty for every book.
    [[nodiscard]] BookSlots ListedBooks() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // How long a menu opened from the keyboard waits at most for the window
    // system's word on the window before it stands on its first command.
    static constexpr int kWindowSystemMs = 300;

    QAction* AddCommand(const char* name, const char* caption, void (ListCommands::*command)());
    void StandOnFirstCommand();
    void ShowReport(ListReport kind, const char* objectName, const char* title);
    void Print(ListReport kind, const BookSlots& books, QWidget* over);
    void Save(ListReport kind, const BookSlots& books, QWidget* over, bool pdfOnly);

    QWidget& window_;
    const Catalogue& catalogue_;
    BookListView& list_;
    ListSelection& selection_;
    std::filesystem::path catalogueDir_;
    QMenu* menu_ = nullptr;
    // Find selected the rows now selected, and nothing has replaced them.
    bool findRows_ = false;
    // A menu opened from the keyboard is still to stand on its first command.
    bool standOnFirst_ = false;
};

}  // namespace tomewise::ui
