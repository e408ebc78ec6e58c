// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The controls of the main window: names, captions, places and looks.

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "store/catalogue_file_names.h"
#include "texts/window_text.h"
#include "ui/book_list_view.h"
#include "ui/book_table_model.h"
#include "ui/clickable_widgets.h"
#include "ui/colour_contrast.h"
#include "ui/frm_main.h"
#include "ui/list_selection.h"
#include "ui/pick_list_item_delegate.h"
#include "ui/window_font.h"

namespace tomewise::ui {

namespace {

// Sizes are in pixels so the window looks the same at any screen resolution.
constexpr int kFontPixels = kWindowTextPixels;  // the window's 8-point text
constexpr int kLargeFontPixels = 13;            // the 10-point status line and credits

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0x00);

// Editors and the text field limit: a longer text would be cut by the next load.
constexpr int kEditorMaxLength = static_cast<int>(kFieldLimit);

// Builds a control, names it and puts it at a fixed place. The extra arguments go to the
// constructor ahead of the parent, so Control needs a constructor that takes its parent last. The
// parent owns the result, and left and top count from the parent's corner, not the window's.
template <typename Control, typename... Args>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QGroupBox* PlaceGroup(QWidget* parent, const char* name, int left, int top, int width, int height,
                      const char* caption) {
    return Place<QGroupBox>(parent, name, left, top, width, height, QString::fromUtf8(caption));
}

// A label on the silver face of a button: silver while the palette's text
// reads on it; under a palette whose text does not (a dark or high-contrast
// theme) the palette's own button face and button text.
void PaintOnButtonFace(QLabel& label) {
    // A label paints no background of its own by default; without this the Window colour chosen
    // below would not show.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    // Each colour group is judged by its own text colour, since a palette may give disabled text
    // another colour than active text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::WindowText);
        if (ContrastRatio(text, kSilver) >= kTextContrast) {
            palette.setColor(group, QPalette::Window, kSilver);
        } else {
            // Face and text change together: the palette pairs ButtonText with Button, while its
            // WindowText is not meant for that face.
            palette.setColor(group, QPalette::Window, palette.color(group, QPalette::Button));
            palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::ButtonText));
        }
    }
    label.setPalette(palette);
}

QLabel* PlaceFieldLabel(QWidget* parent, const char* name, int top, const char* caption) {
    auto* label = Place<QLabel>(parent, name, 10, top, 151, 21, QString::fromUtf8(caption));
    label->setTextFormat(Qt::PlainText);
    PaintOnButtonFace(*label);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The editor starts read-only but enabled, so its text can be focused and read while nothing is
// being edited.
QLineEdit* PlaceRecordEditor(QWidget* parent, const char* name, int top) {
    auto* editor = Place<QLineEdit>(parent, name, 45, top, 115, 21);
    editor->setReadOnly(true);
    editor->setMaxLength(kEditorMaxLength);
    return editor;
}

// The list starts disabled, unlike the record editors, as a drop-down list has no read-only state.
// The delegate is a child of its list and goes with it, so each list needs one of its own.
// itemHeight is given apart from the control's height: the callers pass 16 for a list 22 high and
// 13 for one 19 high.
QComboBox* PlacePickList(QWidget* parent, const char* name, int left, int top, int width, int height,
                         int itemHeight) {
    auto* list = Place<QComboBox>(parent, name, left, top, width, height);
    list->setEditable(false);
    list->setEnabled(false);
    list->setItemDelegate(new PickListItemDelegate(itemHeight, list));
    ElideCurrentEntry(*list);
    return list;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                         const char* caption) {
    return Place<QPushButton>(parent, name, left, top, width, height, QString::fromUtf8(caption));
}

}  // namespace

// Creates the controls that the header leaves null, so it has to run before SetTabOrder,
// SetKeyboardUse and SetAccessibleNames, which use them unchecked. Siblings made later lie above
// earlier ones, and some places here overlap on purpose, so the order of creation matters too.
void TfrmMain::CreateControls() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tomewise"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked back, so
    // the title bar offers no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setGeometry(152, 194, 714, 351);
    // The controls have fixed places and no layout, so a resized window would not rearrange them.
    setFixedSize(714, 351);
    // Child controls inherit this font; the credits and the status line set their larger one
    // themselves.
    setFont(WindowFont(kFontPixels));

    // All records.
    GroupBox1 = PlaceGroup(this, "GroupBox1", 5, 0, 526, 211, kAllRecordsCaption);
    lstB = Place<BookListView>(GroupBox1, "lstB", 10, 20, 505, 181);
    model_ = new BookTableModel(catalogue_, this);
    // The model is set before the columns are sized: without it the header has no sections, and
    // resizeSection would do nothing.
    lstB->setModel(model_);
    lstB->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows follow the catalogue's slots, row 0 showing books[1]. Sorting in the view is kept off,
    // so that the order changes only when the books themselves are reordered.
    lstB->setSortingEnabled(false);
    lstB->header()->setSectionsClickable(false);
    lstB->header()->setSectionsMovable(false);
    lstB->header()->setStretchLastSection(false);
    for (int column = 0; column < BookTableModel::kColumnCount; ++column) {
        lstB->header()->resizeSection(column, BookTableModel::ColumnWidth(column));
    }
    {
        // The selection stays as visible when the list has no focus.
        QPalette palette = lstB->palette();
        // Both roles are copied, so that the selected text keeps the background it was paired
        // with.
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        }
        lstB->setPalette(palette);
    }
    list_ = new ListSelection(*lstB, this);

    // The credits share GroupBox1 with the list and are made after it, so they lie over its middle
    // when shown.
    memAbout = Place<ClickableMemo>(GroupBox1, "memAbout", 165, 50, 236, 141);
    // setReadOnly resets the text interaction flags, so it has to come before the keyboard flag
    // set below.
    memAbout->setReadOnly(true);
    memAbout->setPlainText(QString::fromUtf8(kCredits));
    memAbout->setFont(WindowFont(kLargeFontPixels));
    {
        QPalette palette = memAbout->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, kTeal);
            palette.setColor(group, QPalette::Text, kYellow);
        }
        memAbout->setPalette(palette);
    }
    memAbout->setCursor(Qt::PointingHandCursor);
    // The text area is the viewport, a widget that has a cursor of its own, so setting it on the
    // memo alone is not enough.
    memAbout->viewport()->setCursor(Qt::PointingHandCursor);
    // The keys move a caret through the credits, so that a screen reader
    // reads them line by line; a click still closes them.
    memAbout->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    // Without this the credits would appear together with the window.
    memAbout->hide();

    // The active record.
    GroupBox2 = PlaceGroup(this, "GroupBox2", 540, 0, 171, 211, kActiveRecordCaption);
    // Each label is a strip from 10 to 161 that runs on behind its control: the author editor
    // covers 45 to 160 of it. The labels must therefore be made before the editors and lists, or
    // they would cover them.
    Label1 = PlaceFieldLabel(GroupBox2, "Label1", 20, kAuthorLabel);
    Label2 = PlaceFieldLabel(GroupBox2, "Label2", 50, kTitleLabel);
    Label3 = PlaceFieldLabel(GroupBox2, "Label3", 80, kYearLabel);
    Label4 = PlaceFieldLabel(GroupBox2, "Label4", 110, kGenreLabel);
    Label5 = PlaceFieldLabel(GroupBox2, "Label5", 140, kShelfLabel);
    edtAVTOR = PlaceRecordEditor(GroupBox2, "edtAVTOR", 20);
    edtNAME = PlaceRecordEditor(GroupBox2, "edtNAME", 50);
    cmbGOD = PlacePickList(GroupBox2, "cmbGOD", 80, 80, 81, 22, 16);
    cmbJANR = PlacePickList(GroupBox2, "cmbJANR", 50, 110, 111, 19, 13);
    cmbPOLKA = PlacePickList(GroupBox2, "cmbPOLKA", 50, 140, 111, 19, 13);
    btnGo = PlaceButton(GroupBox2, "btnGo", 20, 170, 131, 25, kApplyButton);
    btnGo->setEnabled(false);

    // The status line.
    GroupBox3 = PlaceGroup(this, "GroupBox3", 5, 210, 706, 32, "");
    lblInfo = Place<ClickableLabel>(GroupBox3, "lblInfo", 10, 10, 685, 16, QStringLiteral("lblInfo"));
    // The status line quotes what the user typed: plain text, never markup.
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setFont(WindowFont(kLargeFontPixels));
    PaintOnButtonFace(*lblInfo);
    lblInfo->setCursor(Qt::PointingHandCursor);

    // The commands.
    GroupBox4 = PlaceGroup(this, "GroupBox4", 5, 250, 705, 91, kActionsCaption);
    // Edit starts disabled, while Add and Delete can be pressed from the start.
    btnEdit = PlaceButton(GroupBox4, "btnEdit", 10, 20, 71, 61, kEditButton);
    btnEdit->setEnabled(false);
    btnAdd = PlaceButton(GroupBox4, "btnAdd", 90, 20, 71, 61, kAddButton);
    btnDel = PlaceButton(GroupBox4, "btnDel", 170, 20, 71, 61, kDeleteButton);

    // GroupBox6 and GroupBox7 are children of GroupBox4, so their places count from its corner.
    // The first ends at 250 + 171 = 421 and the second starts at 420, which makes their frames
    // meet.
    GroupBox6 = PlaceGroup(GroupBox4, "GroupBox6", 250, 0, 171, 91, "");
    btnSearch = PlaceButton(GroupBox6, "btnSearch", 10, 50, 151, 31, kFindButton);
    edtSearch = Place<QLineEdit>(GroupBox6, "edtSearch", 10, 20, 151, 21);

    btnExit = PlaceButton(GroupBox4, "btnExit", 620, 20, 71, 61, kExitButton);

    GroupBox7 = PlaceGroup(GroupBox4, "GroupBox7", 420, 0, 191, 91, "");
    rbtnAVTOR =
        Place<QRadioButton>(GroupBox7, "rbtnAVTOR", 10, 20, 81, 17, QString::fromUtf8(kByAuthorChoice));
    rbtnNAME = Place<QRadioButton>(GroupBox7, "rbtnNAME", 10, 40, 91, 17, QString::fromUtf8(kByTitleChoice));
    rbtnGOD = Place<QRadioButton>(GroupBox7, "rbtnGOD", 10, 60, 91, 17, QString::fromUtf8(kByYearChoice));
    // Radio buttons with the same parent exclude one another, so checking one here means that a
    // sort order is chosen from the start.
    rbtnAVTOR->setChecked(true);
    btnSort = PlaceButton(GroupBox7, "btnSort", 110, 20, 71, 61, kSortButton);
}

void TfrmMain::SetTabOrder() {
    // Without this list Tab would follow the order of creation. Hidden or disabled controls stay
    // in the chain and are passed over until they can take the focus.
    const QList<QWidget*> order = {lstB,    memAbout,  edtAVTOR, edtNAME, cmbGOD, cmbJANR,   cmbPOLKA,
                                   btnGo,   lblInfo,   btnEdit,  btnAdd,  btnDel, btnSearch, edtSearch,
                                   btnExit, rbtnAVTOR, rbtnNAME, rbtnGOD, btnSort};
    // Links neighbours front to back, first lstB to memAbout, then memAbout to edtAVTOR; each call
    // builds on the link made before it, so the pairs must go in this order.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace tomewise::ui
