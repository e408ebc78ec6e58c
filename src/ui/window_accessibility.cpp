// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The main window as assistive technology sees it: roles, names, values and
// the announcements a screen reader speaks.

#include "ui/window_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "ui/book_list_accessibility.h"

namespace tomewise::ui {

namespace {

// The message now on the status line, as a notification inside the status
// bar. Screen readers speak a notification when it is shown, so each new
// message shows it again; it hides again soon after, so that reading the
// status bar later says the message once. It has no look of its own.
//
// A message that the focus reads out already is not shown as well: the
// status line taking the focus with it, or a control taking the focus whose
// name or description holds it. Any other message is shown, whatever has the
// focus, the status line included.
//
// A note (what a key did that the status line does not say) is shown the
// same way, in place of the message, and the status line keeps its text.
class StatusAnnouncement : public QObject {
  public:
    explicit StatusAnnouncement(QLabel& statusLine) : QObject(&statusLine), statusLine_(statusLine) {
        everActive_ = statusLine.window()->isActiveWindow();
        ComeFirst();
    }
    [[nodiscard]] QLabel& StatusLine() const { return statusLine_; }
    [[nodiscard]] bool Shown() const { return shown_ && statusLine_.isVisible(); }
    // What the notification says: the note being told, or the message.
    [[nodiscard]] QString Said() const { return noting_ ? note_ : statusLine_.text(); }

    // A message is announced shortly after the command that wrote it is
    // done, after the focus has moved and the controls have been refilled:
    // a screen reader that finds many events waiting when the focus moves
    // drops all but the focus moves.
    // A message written before the window is on screen, or while a box of
    // its own is closing over it, waits until the window is active again,
    // and is told before the screen reader hears of it: it is then said
    // before the window's title and the control that has the focus, not
    // after them.
    void Announce() {
        noting_ = false;
        Written();
    }
    void AnnounceNote(const QString& note) {
        noting_ = true;
        note_ = note;
        Written();
    }

  protected:
    // Watches the whole application, ahead of the accessibility bridge, which
    // tells a screen reader of a window's activation from its own filter.
    // The window system's activation reaches the window's own surface
    // (its QWindow) before the widgets, and so before the bridge.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* window = statusLine_.window();
        const bool surface = watched != nullptr && watched == window->windowHandle();
        if (watched != window && !surface) return false;
        if (event->type() == QEvent::Show && !surface) {
            ComeFirst();
        } else if ((surface && event->type() == QEvent::FocusIn) ||
                   (!surface && event->type() == QEvent::WindowActivate)) {
            everActive_ = true;
            if (pending_) {
                pending_ = false;
                Show();
            }
        }
        return false;
    }

  private:
    static constexpr int kSettleMs = 100;
    static constexpr int kShownMs = 1000;

    // The application's filters run the last installed first.
    void ComeFirst() {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

    void Written() {
        ++written_;
        QWidget* window = statusLine_.window();
        focusAtWrite_ = window->focusWidget();
        if (!window->isVisible() || (everActive_ && !window->isActiveWindow())) {
            pending_ = true;
            ComeFirst();
            return;
        }
        QTimer::singleShot(kSettleMs, this, [this, message = written_] {
            if (message == written_) Show();
        });
    }

    // Whether the focus came to a control after the last message was
    // written, and that control, or a group around it that a screen reader
    // names as the focus enters it, reads the message out.
    // The window's own focus counts, so that a window that becomes active
    // again only after a box closed reads it then.
    [[nodiscard]] bool ReadByFocus() const {
        QWidget* window = statusLine_.window();
        QWidget* focused = window->focusWidget();
        if (focused == nullptr || focused == focusAtWrite_) return false;
        const QString said = Said();
        for (QWidget* control = focused; control != nullptr && control != window;
             control = control->parentWidget()) {
            QAccessibleInterface* readAs = QAccessible::queryAccessibleInterface(control);
            if (readAs != nullptr && (readAs->text(QAccessible::Name) == said ||
                                      readAs->text(QAccessible::Description).contains(said))) {
                return true;
            }
        }
        return false;
    }

    void Show() {
        if (Said().isEmpty() || ReadByFocus()) return;
        shown_ = true;
        ++showings_;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        QTimer::singleShot(kShownMs, this, [this, showing = showings_] {
            if (showing != showings_ || !shown_) return;
            // The note stays its name until the next message: a screen
            // reader that reads the name late, on a loaded machine, still
            // finds what was shown.
            shown_ = false;
            QAccessibleEvent hidden(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&hidden);
        });
    }

    QLabel& statusLine_;
    bool pending_ = false;
    // The window has been active: when it is not, a box of the program or
    // another program is over it.
    bool everActive_ = false;
    bool shown_ = false;
    bool noting_ = false;
    QString note_;
    int showings_ = 0;
    // Messages and notes written so far, and the window's focus as the last
    // was written.
    int written_ = 0;
    QPointer<QWidget> focusAtWrite_;
};

StatusAnnouncement* FindAnnouncement(const QLabel& statusLine) {
    for (QObject* child : statusLine.children()) {
        if (auto* announcement = dynamic_cast<StatusAnnouncement*>(child)) return announcement;
    }
    return nullptr;
}

class StatusAnnouncementAccessible : public QAccessibleObject {
  public:
    explicit StatusAnnouncementAccessible(StatusAnnouncement* announcement)
        : QAccessibleObject(announcement) {}

    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&Announcement().StatusLine());
    }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Announcement().Said() : QString();
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !Announcement().Shown();
        return state;
    }
    [[nodiscard]] QRect rect() const override {
        const QLabel& line = Announcement().StatusLine();
        return {line.mapToGlobal(QPoint(0, 0)), line.size()};
    }
    [[nodiscard]] QWindow* window() const override {
        return Announcement().StatusLine().window()->windowHandle();
    }

  private:
    [[nodiscard]] StatusAnnouncement& Announcement() const {
        return *static_cast<StatusAnnouncement*>(object());
    }
};

// The status line: a status bar named by its message, holding the
// announcement.
class StatusLineAccessible : public QAccessibleWidget {
  public:
    explicit StatusLineAccessible(QLabel* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Label().text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] int childCount() const override { return Announcement() != nullptr ? 1 : 0; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index != 0 || Announcement() == nullptr) return nullptr;
        return QAccessible::queryAccessibleInterface(Announcement());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Announcement() != nullptr && child->object() == Announcement() ? 0 : -1;
    }

  private:
    [[nodiscard]] QLabel& Label() const { return *static_cast<QLabel*>(widget()); }
    [[nodiscard]] StatusAnnouncement* Announcement() const { return FindAnnouncement(Label()); }
};

// A pick-only drop-down list: named by its field, with its value as its
// text, so that a screen reader says both.
class PickListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PickListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Value();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = List().view() != nullptr && List().view()->isVisible();
        state.hasPopup = true;
        return state;
    }

    // The value read as a text that cannot be edited, wholly selected as a
    // picked entry is: a screen reader speaks a new value that comes
    // selected as the answer to the key that changed it.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
    }
    [[nodiscard]] int selectionCount() const override { return Value().isEmpty() ? 0 : 1; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    [[nodiscard]] int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        return Value().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(Value().size()); }
    [[nodiscard]] QRect characterRect(int) const override { return {}; }
    [[nodiscard]] int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    [[nodiscard]] QComboBox& List() const { return *static_cast<QComboBox*>(widget()); }
    [[nodiscard]] QString Value() const { return List().currentText(); }
};

// A one-line editor: named by its field, its text as its value and as an
// editable text. Qt's own reports the text's attributes in runs of no
// length, so that a screen reader that reads a line by its runs stops one
// character short; here the whole text is one run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !Editor().isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Editor().text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && !Editor().isReadOnly()) {
            Editor().setText(text);
            return;
        }
        QAccessibleWidget::setText(t, text);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Editor().isReadOnly();
        state.editable = !Editor().isReadOnly();
        state.selectableText = true;
        state.focusable = Editor().focusPolicy() != Qt::NoFocus;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Editor().hasSelectedText()) return;
        *startOffset = Editor().selectionStart();
        *endOffset = Editor().selectionEnd();
    }
    [[nodiscard]] int selectionCount() const override { return Editor().hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Editor().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) Editor().setSelection(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int cursorPosition() const override { return Editor().cursorPosition(); }
    void setCursorPosition(int position) override { Editor().setCursorPosition(position); }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return Editor().text().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(Editor().text().size()); }
    [[nodiscard]] QRect characterRect(int offset) const override {
        const QLineEdit& editor = Editor();
        const QFontMetrics metrics(editor.font());
        const QRect inner = editor.contentsRect();
        const int x = inner.x() + metrics.horizontalAdvance(editor.text().left(offset));
        const int width = metrics.horizontalAdvance(editor.text().mid(offset, 1));
        return {editor.mapToGlobal(QPoint(x, inner.y())), QSize(width, inner.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        return Editor().cursorPositionAt(Editor().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        Editor().setCursorPosition(startIndex);
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        QString now = Editor().text();
        now.replace(startOffset, endOffset - startOffset, text);
        Editor().setText(now);
    }

  private:
    [[nodiscard]] QLineEdit& Editor() const { return *static_cast<QLineEdit*>(widget()); }
};

bool IsNamed(QObject* object, const char* name) { return object->objectName() == QLatin1String(name); }

QAccessibleInterface* WindowInterfaces(const QString& className, QObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* announcement = dynamic_cast<StatusAnnouncement*>(object)) {
        return new StatusAnnouncementAccessible(announcement);
    }
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("tomewise::ui::TfrmMain")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("tomewise::ui::BookListView")) return NewBookListAccessible(widget);
    if (className == QLatin1String("tomewise::ui::ClickableLabel") && IsNamed(object, "lblInfo")) {
        return new StatusLineAccessible(static_cast<QLabel*>(widget));
    }
    if (className == QLatin1String("QLineEdit") &&
        (IsNamed(object, "edtAVTOR") || IsNamed(object, "edtNAME") || IsNamed(object, "edtSearch"))) {
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    }
    if (className == QLatin1String("QComboBox") &&
        (IsNamed(object, "cmbGOD") || IsNamed(object, "cmbJANR") || IsNamed(object, "cmbPOLKA"))) {
        return new PickListAccessible(static_cast<QComboBox*>(widget));
    }
    // The group around the list is only its frame: its caption is the
    // list's name, which is said once, with the list.
    // The status line's group is only its frame too: the message is the
    // first thing said when the status line takes the focus.
    if (className == QLatin1String("QGroupBox") &&
        (IsNamed(object, "GroupBox1") || IsNamed(object, "GroupBox3"))) {
        return new QAccessibleWidget(widget, QAccessible::Client);
    }
    return nullptr;
}

// The editor the focus was last reported on.
QPointer<QObject>& ReportedFocus() {
    static QPointer<QObject> reported;
    return reported;
}

// Every accessibility event on its way to the screen reader. An editor moves
// its caret and selects its text as it takes the focus, before the focus is
// reported, and drops its selection as it loses it: a screen reader would
// read the editor from those events (or, for an empty one, take it for
// focused and say nothing of the focus that follows), then again from the
// focus, and say «not selected» on leaving. So an editor's caret and
// selection are reported only while it holds the focus that was reported.
void ForwardUpdate(QAccessibleEvent* event) {
    QObject* source = event->object();
    if (event->type() == QAccessible::Focus) {
        ReportedFocus() = source;
    } else if ((event->type() == QAccessible::TextCaretMoved ||
                event->type() == QAccessible::TextSelectionChanged) &&
               qobject_cast<QLineEdit*>(source) != nullptr &&
               (source != QApplication::focusWidget() || source != ReportedFocus())) {
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&ForwardUpdate);
}

}  // namespace

void InstallWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&WindowInterfaces);
        QAccessible::installUpdateHandler(&ForwardUpdate);
        return true;
    }();
    (void)installed;
}

namespace {

StatusAnnouncement& AnnouncementOf(QLabel& statusLine) {
    StatusAnnouncement* announcement = FindAnnouncement(statusLine);
    return announcement != nullptr ? *announcement : *new StatusAnnouncement(statusLine);
}

}  // namespace

void AnnounceStatus(QLabel& statusLine) { AnnouncementOf(statusLine).Announce(); }

void AnnounceNote(QLabel& statusLine, const QString& note) { AnnouncementOf(statusLine).AnnounceNote(note); }

void RenewAccessibleInterface(QWidget& control) {
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&control)));
}

void ExposePickList(QComboBox& list) {
    auto shownValue = std::make_shared<QString>(list.currentText());
    QObject::connect(&list, &QComboBox::currentIndexChanged, &list, [&list, shownValue] {
        const QString value = list.currentText();
        // Refilling the lists changes them many times over; only the list in
        // the user's hands has its value read out.
        if (value == *shownValue || !list.hasFocus()) {
            *shownValue = value;
            return;
        }
        *shownValue = value;
        // Reported as the new text coming in selected, without the old one
        // going, which a screen reader would call a deleted selection.
        QAccessibleTextInsertEvent inserted(&list, 0, value);
        QAccessible::updateAccessibility(&inserted);
    });
}

}  // namespace tomewise::ui
