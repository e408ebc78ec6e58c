// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The main window's events: start-up, refresh, the commands and exit.

#include "ui/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <array>
#include <ctime>
#include <system_error>

#include "ops/ordering.h"
#include "ops/record_changes.h"
#include "ops/search.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "texts/apply_result_text.h"
#include "texts/error_text.h"
#include "texts/load_problem_text.h"
#include "texts/window_speech_text.h"
#include "texts/window_text.h"
#include "ui/book_file_watcher.h"
#include "ui/book_list_view.h"
#include "ui/book_table_model.h"
#include "ui/busy_cursor.h"
#include "ui/clickable_widgets.h"
#include "ui/error_box.h"
#include "ui/list_context_menu.h"
#include "ui/list_selection.h"
#include "ui/text_codec.h"
#include "ui/window_accessibility.h"

namespace tomewise::ui {

namespace {

// Selects position in the list, or nothing when the list has no such entry.
void SelectEntry(QComboBox& list, std::int64_t position) {
    list.setCurrentIndex(position >= 0 && position < list.count() ? static_cast<int>(position) : -1);
}

void FillPickList(QComboBox& list, const QStringList& entries) {
    list.clear();
    list.addItems(entries);
    list.setCurrentIndex(-1);
}

// The catalogue bytes of a panel text. A character that Windows-1251 cannot
// hold marks the panel and stands as '?' here, so that a field holding only
// such characters is refused for them and not as an empty one.
std::string PanelText(const QString& text, bool& unencodable) {
    if (std::optional<std::string> bytes = ToCp1251(text)) return *std::move(bytes);
    unencodable = true;
    std::string bytes;
    for (const QChar character : text) {
        bytes += ToCp1251(QString(character)).value_or(std::string(1, '?'));
    }
    return bytes;
}

// The file a side copy went to, and what was not kept when none could be
// written.
QString KeptBesideText(const std::string& kept, const std::filesystem::path& dir) {
    return FromUtf8(WindowBooksKeptIn(kChangedOutsideNotOverwritten, kept) + "\n" +
                    DescribeMergeCommand(Utf8FromPath(dir), Utf8FromPath(dir / PathFromUtf8(kept))) + ".");
}

QString NotKeptText(const Error& error) { return FromUtf8(WindowBooksNotKeptBeside(DescribeError(error))); }

// The window's own box for a file held by another program: «Повторить»
// reads the files again.
bool AskRetry(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* retry = box.addButton(FromUtf8(kRetryButton), QMessageBox::AcceptRole);
    QPushButton* close = box.addButton(FromUtf8(kOkButton), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(close);
    SetUpMessageBox(box);
    box.exec();
    return box.clickedButton() == retry;
}

}  // namespace

TfrmMain::TfrmMain(Catalogue& catalogue, std::filesystem::path dataDir, QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), files_(std::move(dataDir)) {
    question_ = [this](const QString& text, bool yesIsDefault) {
        return AskYesNo(this, text, yesIsDefault, questionDetail_);
    };
    retryQuestion_ = [this](const QString& text) { return AskRetry(this, text); };
    InstallWindowAccessibility();
    CreateControls();
    SetTabOrder();
    SetKeyboardUse();
    SetAccessibleNames();
    ConnectEvents();
    new ListCommands(*this, catalogue_, *lstB, *list_, *btnSearch, files_.Dir());
    // One window per folder: nothing is read before the lock is held.
    if (const Expected<void> locked = files_.Lock(); !locked) {
        Error error = locked.error();
        if (error.kind == ErrorKind::FolderLocked) error.file.clear();  // the folder is the current one
        startError_ = FromUtf8(DescribeError(error));
        return;
    }
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetQuestion(YesNoQuestion question) { question_ = std::move(question); }

void TfrmMain::SetRetryQuestion(RetryQuestion question) { retryQuestion_ = std::move(question); }

bool TfrmMain::Ask(const QString& text, bool yesIsDefault) { return question_(text, yesIsDefault); }

void TfrmMain::ConnectEvents() {
    connect(list_, &ListSelection::changed, this, &TfrmMain::lstBSelectItem);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmMain::btnEditClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmMain::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmMain::btnDelClick);
    connect(btnGo, &QPushButton::clicked, this, &TfrmMain::btnGoClick);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmMain::btnSearchClick);
    connect(btnSort, &QPushButton::clicked, this, &TfrmMain::btnSortClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmMain::btnExitClick);
    connect(lblInfo, &ClickableLabel::clicked, this, &TfrmMain::lblInfoClick);
    connect(memAbout, &ClickableMemo::clicked, this, &TfrmMain::memAboutClick);
}

void TfrmMain::FormCreate() {
    const LoadReport report = model_->ResetAround([this] { return LoadBase(catalogue_, files_); });
    reportedProblems_.Remember(report);
    loadProblems_ = FromUtf8(DescribeLoadReport(report));
    if (!files_.PendingOriginalCopy().empty()) {
        loadProblems_ += QLatin1Char('\n') + FromUtf8(DescribeOriginalCopy(files_.PendingOriginalCopy()));
    }
    FillView();
    QString info = FromUtf8(kBaseLoaded);
    if (files_.ReadOnly()) {
        info = ReadOnlyNotice();
    } else if (files_.LockUnavailable()) {
        info = FromUtf8(DescribeFolderNotLockableStatus());
    }
    ShowInfo(info);
    watcher_ = new BookFileWatcher(files_.PathOf(kBookFileName), this);
    connect(watcher_, &BookFileWatcher::touched, this, &TfrmMain::BookFileTouched);
}

QString TfrmMain::ReadOnlyNotice() const {
    if (files_.ReadOnlyFolder()) {
        return FromUtf8(DescribeReadOnlyFolderStatus());
    }
    const int error = files_.UnreadFileError();
    const bool busy = error == platform::kTextFileBusy || error == platform::kBusy;
    return FromUtf8(ReadOnlyBecauseOfFile(files_.UnreadFile(), busy));
}

void TfrmMain::ShowStanding(const QString& text) {
    ShowInfo(files_.ReadOnly() ? FromUtf8(kReadOnlyShort) + QLatin1Char(' ') + text : text);
}

void TfrmMain::ShowStartProblems() {
    if (loadProblems_.isEmpty()) return;
    const int error = files_.UnreadFileError();
    if (files_.UnreadFile().empty() || (error != platform::kTextFileBusy && error != platform::kBusy)) {
        ShowErrorBox(loadProblems_);
        return;
    }
    const QString text = loadProblems_ + FromUtf8(FileBusyRetry(files_.UnreadFile()));
    if (retryQuestion_(text)) Retry();
}

void TfrmMain::Retry() {
    const LoadReport report = model_->ResetAround([this] { return LoadBase(catalogue_, files_); });
    reportedProblems_.Remember(report);
    loadProblems_ = FromUtf8(DescribeLoadReport(report));
    unsavedChanges_ = false;
    catalogue_.curRec = std::min(catalogue_.curRec, catalogue_.bookCount);
    FillView();
    lstB->viewport()->update();
    ShowInfo(files_.ReadOnly() ? ReadOnlyNotice() : FromUtf8(kBaseLoaded));
    // Asked again from the loop, so that each «Повторить» is a box of its own.
    if (!loadProblems_.isEmpty()) QTimer::singleShot(0, this, [this] { ShowStartProblems(); });
}

Expected<std::string> TfrmMain::KeepBooksBeside(bool orHome) {
    const std::string bytes = FormatBookFile(catalogue_);
    const std::string name = WindowVersionName(std::time(nullptr));
    Expected<std::string> kept = KeepUnderNewName(files_.PathOf(name.c_str()), bytes, 0644);
    if (kept || !orHome) return kept;
    const std::filesystem::path home(QFile::encodeName(QDir::homePath()).toStdString());
    std::error_code same;
    if (home.empty() || std::filesystem::equivalent(home, files_.Dir(), same)) return kept;
    Expected<std::string> atHome = KeepUnderNewName(home / name, bytes, 0644);
    if (!atHome) return kept;
    return (home / atHome.value()).string();
}

bool TfrmMain::FolderGone() const {
    std::error_code error;
    return !std::filesystem::is_directory(files_.Dir(), error);
}

QString TfrmMain::FolderGoneText() const {
    return FromUtf8(kFolderGonePrefix) + QString::fromStdString(files_.Dir().string());
}

bool TfrmMain::BookFileDeletedOutside() const {
    std::error_code error;
    return files_.KnownBookFile().has_value() && !FolderGone() &&
           !std::filesystem::exists(std::filesystem::symlink_status(files_.PathOf(kBookFileName), error));
}

QString TfrmMain::ChangedOutsideText() const {
    if (files_.KeptVersion().empty()) {
        return FromUtf8(kWindowBooksNotKeptBesideShort);
    }
    return KeptBesideText(files_.KeptVersion(), files_.Dir());
}

void TfrmMain::ShowChangedOutside() {
    // The window's books are kept beside the outside version by the save;
    // the window now shows that version, the command just made undone.
    const QString kept = ChangedOutsideText();
    if (files_.KeptVersion().empty()) {
        // Nothing kept: the books stay shown, to be saved once there is room.
        unsavedChanges_ = true;
        ShowStanding(FromUtf8(kWindowBooksNotKeptNear));
        QTimer::singleShot(0, this, [kept] { ShowErrorBox(kept); });
        return;
    }
    const LoadReport report = model_->ResetAround([this] { return LoadBase(catalogue_, files_); });
    catalogue_.curRec = std::min(catalogue_.curRec, catalogue_.bookCount);
    unsavedChanges_ = false;
    ShowStanding(FromUtf8(kOutsideVersionShownCommandUndone));
    // Where the window's books are is told in a box: the name is longer
    // than the status line has room for beside the rest.
    const bool newProblems = reportedProblems_.Remember(report);
    QTimer::singleShot(0, this, [this, kept, report, newProblems] {
        ShowErrorBox(kept);
        if (newProblems) ShowErrorBox(FromUtf8(DescribeLoadReport(report)));
    });
}

void TfrmMain::ShowOutsideVersion(const QString& said) {
    const LoadReport report = model_->ResetAround([this] { return LoadBase(catalogue_, files_); });
    catalogue_.curRec = std::min(std::max(catalogue_.curRec, 1), catalogue_.bookCount);
    FillView();
    lstB->viewport()->update();
    list_->SetFocusMark(catalogue_.curRec - 1);
    ShowActive();
    ShowStanding(said);
    if (reportedProblems_.Remember(report)) ShowErrorBox(FromUtf8(DescribeLoadReport(report)));
}

void TfrmMain::BookFileTouched() {
    // A folder or a book file gone is told once, before Exit meets it.
    if (FolderGone() || BookFileDeletedOutside()) {
        if (!toldDeleted_) {
            toldDeleted_ = true;
            ShowStanding(FolderGone() ? FromUtf8(kAttentionPrefix) + FolderGoneText() + QLatin1Char('.')
                                      : FromUtf8(kBookFileDeletedOutside));
        }
        return;
    }
    toldDeleted_ = false;
    if (!files_.BookFileChangedOutside()) return;  // the window's own save, a bare touch, or nothing new
    // A command waiting for its Apply meets the change in its save; a box
    // open is not pulled out from under the user.
    if (btnGo->isEnabled() || QApplication::activeModalWidget() != nullptr) {
        watcher_->LookAgainLater();
        return;
    }
    if (unsavedChanges_) {
        // The edit is kept beside the other version before anything is said
        // of it; only then is that version shown.
        const std::optional<FileIdentity> outside = IdentityOf(files_.PathOf(kBookFileName));
        if (outside == toldOutsideVersion_) return;
        toldOutsideVersion_ = outside;
        const Expected<std::string> kept = KeepBooksBeside(/*orHome=*/false);
        if (!kept) {
            ShowStanding(FromUtf8(kWindowBooksNotKeptNear));
            ShowErrorBox(NotKeptText(kept.error()));
            return;
        }
        unsavedChanges_ = false;
        ShowOutsideVersion(FromUtf8(kOutsideVersionShownEditKept));
        ShowErrorBox(KeptBesideText(kept.value(), files_.Dir()));
        return;
    }
    ShowOutsideVersion(FromUtf8(kOutsideVersionShown));
}

void TfrmMain::ShowInfo(const QString& text) {
    lblInfo->setText(text);
    // A new message is the one to hear: what a screen reader was told with
    // the last one goes.
    lblInfo->setAccessibleDescription(FromUtf8(kSayCreditsKey));
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) editor->setAccessibleDescription(QString());
    AnnounceStatus(*lblInfo);
}

void TfrmMain::FillView() {
    // The list's rows were read again by the command's ResetAround, and a
    // search's hits are gone with them.
    lstB->setAccessibleDescription(QString());
    // An empty catalogue has no row to select.
    if (list_->RowCount() > 0) list_->SetItemIndex(0);

    QStringList genres;
    for (const cJanr& janr : catalogue_.janrs) genres << FromCp1251(janr.NAME);
    FillPickList(*cmbJANR, genres);

    QStringList shelves;
    for (const cPolka& polka : catalogue_.polkas) shelves << FromCp1251(polka.NAME);
    FillPickList(*cmbPOLKA, shelves);

    QStringList years;
    for (int year = kFirstListedYear; year <= kLastListedYear; ++year) years << QString::number(year);
    FillPickList(*cmbGOD, years);
}

void TfrmMain::ShowActive() {
    if (!list_->HasFocusMark()) return;
    catalogue_.curRec = list_->ItemIndex() + 1;
    catalogue_.activeBook = catalogue_.books[static_cast<std::size_t>(catalogue_.curRec)];
    const cBook& book = catalogue_.activeBook;
    edtAVTOR->setText(FromCp1251(book.AVTOR));
    edtNAME->setText(FromCp1251(book.NAME));
    // Any year a file holds, down to the lowest 32-bit one, has a position.
    SelectEntry(*cmbGOD, std::int64_t{book.GOD} - kFirstListedYear);
    SelectEntry(*cmbJANR, book.JANR.ID);
    SelectEntry(*cmbPOLKA, book.POLKA.ID);
    btnEdit->setEnabled(true);
    btnAdd->setEnabled(true);
}

void TfrmMain::lstBSelectItem() {
    ShowActive();
    // Another book may be current now: the status line no longer names one.
    lblInfo->setAccessibleDescription(FromUtf8(kSayCreditsKey));
}

std::array<QWidget*, 6> TfrmMain::BrowseControls() const {
    return {lstB, btnEdit, btnAdd, btnDel, btnSearch, btnSort};
}

void TfrmMain::EnterInput(const QString& applyCaption, const QString& status) {
    for (QWidget* control : BrowseControls()) control->setEnabled(false);
    btnGo->setEnabled(true);
    btnGo->setText(applyCaption);
    ShowInfo(status);
    // The focus goes into the panel next, and a screen reader names the
    // panel first: named by the instruction, the panel says it before its
    // field, at once after the key.
    GroupBox2->setAccessibleName(status);
}

void TfrmMain::btnEditClick() {
    catalogue_.mode = kModeEdit;
    EnterInput(FromUtf8(kApplyButton), FromUtf8(kEditInstruction));
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) {
        editor->setEnabled(true);
        editor->setReadOnly(false);
    }
    for (QComboBox* list : {cmbGOD, cmbJANR, cmbPOLKA}) list->setEnabled(true);
    edtAVTOR->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::btnAddClick() {
    catalogue_.mode = kModeAdd;
    EnterInput(FromUtf8(kCreateCaption), FromUtf8(kAddInstruction));
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) {
        editor->setEnabled(true);
        editor->setReadOnly(false);
    }
    // The focus first, so that emptying the author is heard in its editor.
    edtAVTOR->setFocus(Qt::OtherFocusReason);
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) editor->clear();
    for (QComboBox* list : {cmbGOD, cmbJANR, cmbPOLKA}) {
        list->setEnabled(true);
        SelectEntry(*list, 0);
    }
}

void TfrmMain::btnDelClick() {
    catalogue_.mode = kModeDelete;
    // Without a current book (none made current yet, or the last row just
    // deleted) there is nothing to ask about: Apply would refuse the same.
    if (!catalogue_.IsBookSlot(catalogue_.curRec)) {
        ShowInfo(FromUtf8(kMsgSelectRecordFirst));
        return;
    }
    questionDetail_ = CurrentBookName();
    const bool yes = Ask(FromUtf8(kAskDelete), /*yesIsDefault=*/true);
    questionDetail_.clear();
    if (!yes) return;
    EnterInput(FromUtf8(kDeleteButton), FromUtf8(kDeleteInstruction));
    ShowForChecking();
    btnGo->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::ReturnToBrowse() {
    GroupBox2->setAccessibleName(FromUtf8(kSayRecordPanel));
    for (QWidget* control : BrowseControls()) control->setEnabled(true);
    btnExit->setEnabled(true);
    // The editors stay reachable by Tab, read-only, as they are at start, so
    // that the panel can be read from the keyboard after any command.
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) {
        editor->setEnabled(true);
        editor->setReadOnly(true);
        editor->setAccessibleDescription(QString());
    }
    for (QComboBox* list : {cmbGOD, cmbJANR, cmbPOLKA}) list->setEnabled(false);
    btnGo->setEnabled(false);
    btnGo->setAccessibleDescription(QString());
}

void TfrmMain::btnGoClick() {
    PanelValues panel;
    panel.author = PanelText(edtAVTOR->text(), panel.hasUnencodableText);
    panel.title = PanelText(edtNAME->text(), panel.hasUnencodableText);
    // The lists show the years and the catalogue's tables in order, so the
    // picked positions are what the core stores (-1 when none is picked).
    panel.yearPosition = cmbGOD->currentIndex();
    panel.genrePosition = cmbJANR->currentIndex();
    panel.shelfPosition = cmbPOLKA->currentIndex();

    BusyCursor busy;
    const ApplyResult result = model_->ResetAround([&] { return ApplyChange(catalogue_, panel, files_); });
    if (result.saveError && result.saveError->kind == ErrorKind::ChangedOutside) {
        ShowChangedOutside();
    } else {
        unsavedChanges_ = result.reloaded ? false : unsavedChanges_ || result.changed;
        QString said = FromUtf8(DescribeApplyResult(result));
        if (result.reloaded && !files_.OtherVersionKept().empty()) {
            // Short enough for the status line to show the name whole.
            said = FromUtf8(
                ChangeWithOtherVersionKept(result.kind == ApplyKind::Deleted, files_.OtherVersionKept()));
        }
        ShowInfo(said);
    }

    ReturnToBrowse();
    FillView();
    lstB->viewport()->update();
    list_->SetFocusMark(catalogue_.curRec - 1);
    ShowActive();
    busy.End();
    if (result.kind == ApplyKind::FieldsEmpty && !result.saveError) {
        // The refusal is read with the field that was left empty, each time
        // the focus comes to it, until the next message.
        QLineEdit* empty = panel.author.empty() ? edtAVTOR : edtNAME;
        empty->setAccessibleDescription(lblInfo->text());
        empty->setFocus(Qt::OtherFocusReason);
    } else {
        // The focus lands on the line that shows the result, so that a
        // screen reader says the result first, then which book is current
        // now; Shift+Tab goes back to the list.
        if (catalogue_.IsBookSlot(catalogue_.curRec)) {
            lblInfo->setAccessibleDescription(FromUtf8(kSayCurrentRecord) + CurrentRecordText());
        }
        lblInfo->setFocus(Qt::OtherFocusReason);
    }

    if (result.reloaded && reportedProblems_.Remember(result.loadReport)) {
        ShowErrorBox(FromUtf8(DescribeLoadReport(result.loadReport)));
    }
}

void TfrmMain::btnSearchClick() {
    const BusyCursor busy;
    const QString query = edtSearch->text();
    std::vector<std::int32_t> hits;
    // A query that Windows-1251 cannot hold occurs in no book.
    if (const std::optional<std::string> bytes = ToCp1251(query)) hits = FindMatches(catalogue_, *bytes);
    list_->SelectRows(hits);
    // The focus mark goes to the first hit, so that the list opens on the
    // hits; F3 goes on to the next, also after the selection has moved on.
    lstB->SetHits(hits);
    lstB->setAccessibleDescription(hits.empty() ? QString() : FromUtf8(kSayHitKeys));
    if (!hits.empty()) list_->SetFocusMark(hits.front());
    ShowInfo(FromUtf8(kSearchStatusOpening) + query + FromUtf8(kSearchStatusFound) +
             QString::number(static_cast<qulonglong>(hits.size())) + FromUtf8(kSearchStatusClosing));
}

void TfrmMain::ShowReorderedList(std::int32_t followedSlot) {
    if (catalogue_.IsBookSlot(followedSlot)) {
        list_->SetItemIndex(followedSlot - 1);
        list_->SetFocusMark(followedSlot - 1);
    } else if (list_->RowCount() > 0) {
        list_->SetItemIndex(0);
    }
}

void TfrmMain::btnSortClick() {
    const BusyCursor busy;
    int key = 0;
    if (rbtnGOD->isChecked()) key = kSortByYear;
    if (rbtnAVTOR->isChecked()) key = kSortByAuthor;
    if (rbtnNAME->isChecked()) key = kSortByTitle;

    // The current book stays current in its new place.
    const bool following = catalogue_.IsBookSlot(catalogue_.curRec);
    catalogue_.curRec =
        model_->ResetAround([&] { return SortBaseFollowing(catalogue_, key, catalogue_.curRec); });
    FillView();
    lstB->viewport()->update();
    if (following) {
        const int row = catalogue_.curRec - 1;
        list_->SetItemIndex(row);
        list_->SetFocusMark(row);
        ShowActive();
    }
    // The status line keeps its message; what the key did is said.
    const char* sorted = key == kSortByYear    ? kSaySortedByYear
                         : key == kSortByTitle ? kSaySortedByTitle
                                               : kSaySortedByAuthor;
    AnnounceNote(*lblInfo, FromUtf8(sorted));
}

Expected<SaveOutcome> TfrmMain::SaveInNumberOrder() {
    catalogue_.curRec =
        model_->ResetAround([this] { return SortBaseFollowing(catalogue_, kSortById, catalogue_.curRec); });
    return SaveBase(catalogue_, files_);
}

void TfrmMain::CloseAsExit() {
    closeByExit_ = true;
    close();
}

void TfrmMain::btnExitClick() {
    if (!files_.ReadOnly()) {
        if (FolderGone()) {
            ShowErrorBox(FromUtf8(kMsgSaveFailedPrefix) + FolderGoneText() + QLatin1Char('.'));
            if (Ask(FromUtf8(kAskExitUnsaved), /*yesIsDefault=*/false)) {
                CloseAsExit();
            }
            return;
        }
        if (BookFileDeletedOutside() && !Ask(FromUtf8(kAskRewriteDeletedBookFile), /*yesIsDefault=*/true)) {
            CloseAsExit();
            return;
        }
        if (files_.BookFileChangedOutside()) {
            // The other program's version stays. Books the window holds and
            // no file does are kept beside it first; with none, nothing is
            // written and nothing is said to be kept.
            if (!unsavedChanges_) {
                CloseAsExit();
                return;
            }
            const Expected<std::string> kept = KeepBooksBeside(/*orHome=*/false);
            if (kept) {
                ShowErrorBox(KeptBesideText(kept.value(), files_.Dir()));
                CloseAsExit();
                return;
            }
            ShowErrorBox(NotKeptText(kept.error()));
            if (Ask(FromUtf8(kAskExitWindowBooksUnsaved), /*yesIsDefault=*/false)) {
                CloseAsExit();
            }
            return;
        }
    }
    BusyCursor busy;
    const Expected<SaveOutcome> saved = SaveInNumberOrder();
    busy.End();
    // Another program's version is left in place, the window's books kept
    // beside it: said, and nothing to ask.
    if (!saved && saved.error().kind == ErrorKind::ChangedOutside && !files_.KeptVersion().empty()) {
        ShowErrorBox(ChangedOutsideText());
    } else if (!saved && saved.error().kind == ErrorKind::ChangedOutside) {
        ShowErrorBox(ChangedOutsideText());
        if (!Ask(FromUtf8(kAskExitWindowBooksUnsaved), /*yesIsDefault=*/false)) {
            return;
        }
    } else if (saved && !saved.value().otherVersionKeptAs.empty()) {
        // Said before the window is gone, so that the name is not lost.
        ShowErrorBox(FromUtf8(DescribeOtherVersionKept(saved.value().otherVersionKeptAs) + "."));
    } else if (!saved && !files_.ReadOnly()) {
        // Behind the boxes, and when staying, the list shows the books in the
        // number order they now have, with the current book still current.
        ShowReorderedList(catalogue_.curRec);
        ShowErrorBox(FromUtf8(kMsgSaveFailedPrefix) + FromUtf8(DescribeError(saved.error())));
        if (!Ask(FromUtf8(kAskExitUnsaved), /*yesIsDefault=*/false)) {
            return;
        }
    }
    CloseAsExit();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (closeByExit_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmMain::lblInfoClick() {
    memAbout->show();
    memAbout->raise();
    // Opened from the keyboard, the credits take the focus, so they are read.
    if (lblInfo->hasFocus()) memAbout->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::memAboutClick() {
    const bool focused = memAbout->hasFocus();
    memAbout->hide();
    if (focused) lblInfo->setFocus(Qt::OtherFocusReason);
}

}  // namespace tomewise::ui
