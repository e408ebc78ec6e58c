// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Using the main window without a mouse: keys for every command, and the
// names a screen reader announces for each control.

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <utility>

#include "texts/window_speech_text.h"
#include "texts/window_text.h"
#include "ui/book_list_accessibility.h"
#include "ui/book_list_view.h"
#include "ui/clickable_widgets.h"
#include "ui/frm_main.h"
#include "ui/text_codec.h"
#include "ui/window_accessibility.h"

namespace tomewise::ui {

namespace {

// A read-only editor reached with Tab keeps its text unselected: a selection
// made as the focus comes would be read out as selected text after the
// editor's name and value. An editor that can be typed in selects its text
// on Tab as usual, so that typing replaces it.
// Up and Down, which move nothing in a read-only line, say the editor's
// description again (a refused Apply's error), so that a key pressed before
// it was heard out gives it back.
class ReadOnlyEditorUse : public QObject {
  public:
    ReadOnlyEditorUse(QObject* parent, std::function<void(const QString&)> say)
        : QObject(parent), say_(std::move(say)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress && editor != nullptr && editor->isReadOnly()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && !editor->accessibleDescription().isEmpty()) {
                say_(editor->accessibleDescription());
            }
            return false;
        }
        if (event->type() != QEvent::FocusIn || resending_) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (editor == nullptr || !editor->isReadOnly() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)) {
            return false;
        }
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        resending_ = true;
        QCoreApplication::sendEvent(editor, &plain);
        resending_ = false;
        return true;
    }

  private:
    std::function<void(const QString&)> say_;
    bool resending_ = false;
};

}  // namespace

void TfrmMain::SetKeyboardUse() {
    // A focused push button takes Enter as well as Space. In a plain window
    // (not a dialog) no button becomes a default one that Enter in another
    // control would press.
    for (QPushButton* button : {btnGo, btnEdit, btnAdd, btnDel, btnSearch, btnSort, btnExit}) {
        button->setAutoDefault(true);
    }
    // Enter in the search box is Find, while Find can be pressed.
    connect(edtSearch, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    auto* readOnlyUse =
        new ReadOnlyEditorUse(this, [this](const QString& text) { AnnounceNote(*lblInfo, text); });
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) editor->installEventFilter(readOnlyUse);
    // The status line opens the credits from the keyboard too.
    lblInfo->setFocusPolicy(Qt::StrongFocus);
}

void TfrmMain::SetAccessibleNames() {
    // The editors and drop-down lists are named as the labels beside them,
    // the list and the groups by their captions. Buttons and radio buttons
    // are announced by their captions, which Qt does by itself (so Apply's
    // name follows its caption). The status line is announced by its text.
    const auto name = [](QWidget* control, const char* text) {
        control->setAccessibleName(QString::fromUtf8(text));
    };
    name(GroupBox1, kAllRecordsName);
    name(lstB, kAllRecordsName);
    name(memAbout, kAboutName);
    name(GroupBox2, kSayRecordPanel);
    name(edtAVTOR, kAuthorName);
    name(edtNAME, kTitleName);
    name(cmbGOD, kYearName);
    name(cmbJANR, kGenreName);
    name(cmbPOLKA, kShelfName);
    name(GroupBox3, kStatusLineName);
    // The list's keys for a search's hits are told once there are hits, so
    // that the start message is not kept waiting behind them.
    lblInfo->setAccessibleDescription(QString::fromUtf8(kSayCreditsKey));
    name(GroupBox4, kActionsName);
    name(GroupBox6, kSearchName);
    name(edtSearch, kSearchTextName);
    name(GroupBox7, kSortName);

    // A label also tells which control it stands for.
    Label1->setBuddy(edtAVTOR);
    Label2->setBuddy(edtNAME);
    Label3->setBuddy(cmbGOD);
    Label4->setBuddy(cmbJANR);
    Label5->setBuddy(cmbPOLKA);

    // What changes without the focus moving is announced: the list's
    // selection, the drop-down lists' values.
    ExposeBookList(*lstB, *list_);
    connect(lstB, &BookListView::noFurtherHit, this,
            [this] { AnnounceNote(*lblInfo, QString::fromUtf8(kSayNoMoreHits)); });
    for (QComboBox* list : {cmbGOD, cmbJANR, cmbPOLKA}) ExposePickList(*list);
    for (QWidget* control :
         std::initializer_list<QWidget*>{this, GroupBox1, GroupBox3, lstB, lblInfo, cmbGOD, cmbJANR, cmbPOLKA,
                                         edtAVTOR, edtNAME, edtSearch}) {
        RenewAccessibleInterface(*control);
    }
}

namespace {

QString BookName(const QString& author, const QString& title) {
    if (title.isEmpty()) return author;
    const QString quoted = QString::fromUtf8("«") + title + QString::fromUtf8("»");
    return author.isEmpty() ? quoted : author + QStringLiteral(", ") + quoted;
}

}  // namespace

QString TfrmMain::CurrentBookName() const {
    if (!catalogue_.IsBookSlot(catalogue_.curRec)) return {};
    const cBook& book = catalogue_.books[static_cast<std::size_t>(catalogue_.curRec)];
    return BookName(FromCp1251(book.AVTOR), FromCp1251(book.NAME));
}

QString TfrmMain::CurrentRecordText() const {
    if (!catalogue_.IsBookSlot(catalogue_.curRec)) return {};
    const cBook& book = catalogue_.books[static_cast<std::size_t>(catalogue_.curRec)];
    return QString::number(book.ID) + QStringLiteral(". ") + CurrentBookName();
}

void TfrmMain::ShowForChecking() {
    // Delete's instruction comes as the question box closes, while the
    // window is not active yet: it is announced as the window becomes active
    // again, ahead of the window's title, so the panel keeps its own name
    // rather than saying the instruction a second time after the title.
    GroupBox2->setAccessibleName(QString::fromUtf8(kSayRecordPanel));
    for (QLineEdit* editor : {edtAVTOR, edtNAME}) {
        editor->setEnabled(true);
        editor->setReadOnly(true);
    }
    QStringList fields;
    const auto field = [&fields](const char* name, const QString& value) {
        fields << QString::fromUtf8(name) + QStringLiteral(": ") + value;
    };
    field(kAuthorName, edtAVTOR->text());
    field(kTitleName, edtNAME->text());
    field(kYearName, cmbGOD->currentText());
    field(kGenreName, cmbJANR->currentText());
    field(kShelfName, cmbPOLKA->currentText());
    btnGo->setAccessibleDescription(fields.join(QStringLiteral("; ")));
}

}  // namespace tomewise::ui
