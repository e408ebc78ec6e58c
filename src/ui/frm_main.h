// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's one window `TfrmMain`: its controls, its start and refresh, its events and states.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "store/catalogue.h"
#include "store/catalogue_files.h"
#include "store/error.h"
#include "store/save_base.h"
#include "texts/load_problem_text.h"
#include "ui/question_box.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tomewise::ui {

class BookFileWatcher;
class BookListView;
class BookTableModel;
class ClickableLabel;
class ClickableMemo;
class ListSelection;

// The program's one window: the book list, the active-record panel, the
// status line and the command buttons.
class TfrmMain : public QWidget {
    Q_OBJECT
  public:
    // Takes the lock of dataDir, then loads the catalogue from it and shows
    // it. When the folder is locked by another window, nothing is read and
    // StartError() says why.
    explicit TfrmMain(Catalogue& catalogue = ProgramCatalogue(), std::filesystem::path dataDir = ".",
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // What the start-up load found wrong, one problem a line; empty when the
    // files were read cleanly.
    [[nodiscard]] QString LoadProblems() const { return loadProblems_; }
    // Why the window could not start on its folder; empty when it did.
    [[nodiscard]] QString StartError() const { return startError_; }

    // What Exit does before it closes: the books back in number order, then
    // saved. The current book stays current.
    Expected<SaveOutcome> SaveInNumberOrder();
    // The folder is open read-only: nothing is saved at the end.
    [[nodiscard]] bool ReadOnly() const { return files_.ReadOnly(); }
    // Closes the window as Exit does.
    void CloseAsExit();

    // Replaces the Yes/No question box (tests answer it this way).
    void SetQuestion(YesNoQuestion question);
    // A box that offers to read the files again: true for «Повторить».
    using RetryQuestion = std::function<bool(const QString& text)>;
    void SetRetryQuestion(RetryQuestion question);

    // What the start-up load found wrong, told over the shown window: with
    // «Повторить» when a file is held by another program, which reads the
    // files again until they read whole or the user stops.
    void ShowStartProblems();

    // Keeps the window's books beside the book file under a name of their
    // own, in the catalogue's folder or, when `orHome`, in the user's home
    // folder when the catalogue's takes no file. Gives the path they went
    // to (the file name alone in the catalogue's folder).
    Expected<std::string> KeepBooksBeside(bool orHome);
    // Whether the window holds books that are nowhere else.
    [[nodiscard]] bool UnsavedChanges() const { return unsavedChanges_; }
    // The book file this run knew is gone, its folder still there.
    [[nodiscard]] bool BookFileDeletedOutside() const;
    // The catalogue's folder is gone.
    [[nodiscard]] bool FolderGone() const;
    [[nodiscard]] QString FolderGoneText() const;
    // Whether the book file is another program's version now (a bare touch
    // is none).
    bool BookFileChangedOutside() { return files_.BookFileChangedOutside(); }

    // Creation and refresh.
    void FormCreate();
    void FillView();
    void ShowActive();
    void ShowInfo(const QString& text);
    // The book file was changed by another program: shows it anew and says so.
    void ShowChangedOutside();
    [[nodiscard]] QString ChangedOutsideText() const;
    // Where the last save kept the window's books beside another program's
    // version; empty when it kept none.
    [[nodiscard]] const std::string& KeptVersionName() const { return files_.KeptVersion(); }
    // The catalogue's folder, as the window opened it.
    [[nodiscard]] const std::filesystem::path& CatalogueDir() const { return files_.Dir(); }
    // The watcher saw the book file touched: another program's version is
    // shown while the window is idle and holds nothing unsaved; with an
    // edit unsaved, the window says that file stays as it is.
    void BookFileTouched();

    // Events.
    void lstBSelectItem();
    void btnEditClick();
    void btnAddClick();
    void btnDelClick();
    void btnGoClick();
    void btnSearchClick();
    void btnSortClick();
    void btnExitClick();
    void lblInfoClick();
    void memAboutClick();

  protected:
    // Only the Exit button closes the window.
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateControls();
    void ConnectEvents();
    void SetTabOrder();
    void SetKeyboardUse();
    void SetAccessibleNames();

    // Puts the window back into the browse state (end of Apply).
    void ReturnToBrowse();
    // The current book by author and title, for the Delete question; empty
    // when no book is current.
    [[nodiscard]] QString CurrentBookName() const;
    // The current book as "ID. author, «title»"; empty when none is.
    [[nodiscard]] QString CurrentRecordText() const;
    // Before Delete is applied, the panel's editors take the focus, read-only,
    // and Apply's description names every field of the book.
    void ShowForChecking();
    // Disables the list and the command buttons (start of Edit, Add, Delete).
    void EnterInput(const QString& applyCaption, const QString& status);
    // The list and the command buttons that an input state disables.
    [[nodiscard]] std::array<QWidget*, 6> BrowseControls() const;
    // After the model was reset around a reorder of the books: the book now
    // in slot followedSlot (if any) becomes the only selected row and holds
    // the focus mark. The panel is not touched.
    void ShowReorderedList(std::int32_t followedSlot);
    bool Ask(const QString& text, bool yesIsDefault);
    // Shows the status line's text, behind the read-only notice when the
    // catalogue is read-only, so that the notice is never lost.
    void ShowStanding(const QString& text);
    // The notice of a catalogue that is read-only, for the start.
    [[nodiscard]] QString ReadOnlyNotice() const;
    // Reads the files again after «Повторить».
    void Retry();
    // Shows another program's version of the book file in place of the one
    // shown.
    void ShowOutsideVersion(const QString& said);

    Catalogue& catalogue_;
    CatalogueFiles files_;
    QString loadProblems_;
    QString startError_;
    ReportedLoadProblems reportedProblems_;
    YesNoQuestion question_;
    RetryQuestion retryQuestion_;
    QString questionDetail_;  // what the question now asked is about
    bool closeByExit_ = false;
    // An edit (or a change whose save failed) is in memory only.
    bool unsavedChanges_ = false;
    // The outside version the window last said it does not show.
    std::optional<FileIdentity> toldOutsideVersion_;
    // The book file's deletion by another program has been told.
    bool toldDeleted_ = false;
    BookFileWatcher* watcher_ = nullptr;

    BookTableModel* model_ = nullptr;
    ListSelection* list_ = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    BookListView* lstB = nullptr;
    ClickableMemo* memAbout = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edtAVTOR = nullptr;
    QLineEdit* edtNAME = nullptr;
    QComboBox* cmbGOD = nullptr;
    QComboBox* cmbJANR = nullptr;
    QComboBox* cmbPOLKA = nullptr;
    QPushButton* btnGo = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ClickableLabel* lblInfo = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QRadioButton* rbtnAVTOR = nullptr;
    QRadioButton* rbtnNAME = nullptr;
    QRadioButton* rbtnGOD = nullptr;
    QPushButton* btnSort = nullptr;
    QPushButton* btnExit = nullptr;
};

}  // namespace tomewise::ui
