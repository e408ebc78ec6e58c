# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
"""The window as a screen reader meets it over the AT-SPI bus: the real
program on a copy of the sample catalogue, driven with real key presses,
watched through the accessibility tree and its events.

Usage (inside a11y-session.sh): window_a11y_test.py PROGRAM SAMPLE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

from keys import press
from window_words import WORDS, search_status

STARTUP = WORDS["kBaseLoaded"]
FIND_ALL = search_status("Полка", 42)
FIND = search_status("Пушкин", 3)
EDIT = WORDS["kEditInstruction"]
EDITED = WORDS["kMsgChanged"]
ADD = WORDS["kAddInstruction"]
REFUSED = WORDS["kMsgFieldsEmpty"]
DELETE = WORDS["kDeleteInstruction"]
DELETED = WORDS["kMsgDeleted"]
SELECT_FIRST = WORDS["kMsgSelectRecordFirst"]
OUTSIDE = WORDS["kOutsideVersionShown"]
NO_MORE_HITS = WORDS["kSayNoMoreHits"]
SORTED_BY_AUTHOR = WORDS["kSaySortedByAuthor"]
CURRENT_RECORD = WORDS["kSayCurrentRecord"]
PUSHKIN_ROWS = [5, 6, 7]  # the three books by Пушкин in the sample, from 0

failures = []
events = []


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + ("" if ok else ": " + str(detail)), flush=True)
    if not ok:
        failures.append(what)


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRole(), source.name, event.detail1, event.any_data,
                       time.monotonic(), source))
    except Exception:  # the object may be gone already
        pass


def pump(seconds):
    """Runs the event loop for a while, so that events come in."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(condition, timeout=20.0):
    """Pumps events until condition() holds; returns its last value."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        pump(0.1)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tomewise":
            return app
    return None


def descendant(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda x: x is not None and x.getRole() == role and (name is None or x.name == name))


def focused():
    """(role, name, parent's name) of the object the last focus event named."""
    for kind, role, name, detail1, *_ in reversed(events):
        if kind == "object:state-changed:focused" and detail1 == 1:
            return role, name
    return None


def announcements():
    return [name for kind, role, name, detail1, *_ in events
            if kind == "object:state-changed:showing" and role == pyatspi.ROLE_NOTIFICATION and detail1 == 1]


def told_before_activation(message, start):
    """Whether, among the events since start, the message was shown before
    the window's activation was reported."""
    kinds = [(e[0], e[2]) for e in events[start:]]
    shown = ("object:state-changed:showing", message)
    activated = next((i for i, (kind, _) in enumerate(kinds) if kind == "window:activate"), None)
    return shown in kinds and activated is not None and kinds.index(shown) < activated


def announced(message, timeout=10.0):
    return wait_for(lambda: message in announcements(), timeout)


def activate_window():
    """Gives the main window the keyboard, as a window manager would: none
    runs here."""
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Tomewise$", "windowfocus", "--sync"],
                   check=True, timeout=30, stdout=subprocess.DEVNULL)
    pump(1.0)


def take_focus(obj):
    obj.queryComponent().grabFocus()
    pump(0.3)


def main():
    program, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp()
    for name in os.listdir(sample):
        shutil.copy(os.path.join(sample, name), work)

    for kind in ("object:state-changed:showing", "object:state-changed:focused", "object:selection-changed",
                 "object:state-changed:selected", "object:text-changed:insert", "object:text-caret-moved",
                 "object:text-selection-changed", "window:activate"):
        pyatspi.Registry.registerEventListener(on_event, kind)

    app_process = subprocess.Popen([program], cwd=work)
    try:
        run(app_process, work)
    finally:
        app_process.kill()
        app_process.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d check(s) failed: %s" % (len(failures), "; ".join(failures)))
        return 1
    print("all checks passed")
    return 0


def editor_events(start, name):
    """The caret and selection events of the editor named so, since start."""
    return [e[0] for e in events[start:] if e[0] in ("object:text-caret-moved", "object:text-selection-changed")
            and e[1] == pyatspi.ROLE_TEXT and e[2] == name]


def change_book_file_outside(work):
    """Another program writes its own version of the book file."""
    path = os.path.join(work, "bBook.tmw")
    data = bytearray(open(path, "rb").read())
    first = data.index(b"$", data.index(b"$") + 1) + 1
    data[first] ^= 0x01
    with open(path + ".new", "wb") as new:
        new.write(data)
    os.replace(path + ".new", path)


def run(app_process, work):
    app = wait_for(find_app, 30.0)
    if app is None:
        check("the program appears on the AT-SPI bus", False, "not there after 30 s")
        return
    activate_window()

    # The window and its status bar.
    frame = app.getChildAtIndex(0)
    check("the window is a frame named Tomewise", frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Tomewise",
          (frame.getRoleName(), frame.name))
    status = descendant(frame, pyatspi.ROLE_STATUS_BAR)
    check("the status line is a status bar showing its message", status is not None and status.name == STARTUP,
          status and status.name)
    check("the start-up message is announced", announced(STARTUP), announcements())
    check("the start-up message is told before the window's activation, to be said first",
          told_before_activation(STARTUP, 0), [e[:3] for e in events[:6]])

    # The list: a table of rows that may be selected several at a time.
    table = descendant(frame, pyatspi.ROLE_TABLE, "Все записи")
    check("the list is a table named Все записи", table is not None)
    if table is None:
        return
    check("the table lets several rows be selected", table.getState().contains(pyatspi.STATE_MULTISELECTABLE))
    grid = table.queryTable()
    check("the table has the books as rows and six columns", (grid.nRows, grid.nColumns) == (42, 6),
          (grid.nRows, grid.nColumns))
    check("the columns are named by their captions",
          [grid.getColumnDescription(c) for c in range(6)]
          == ["ID", "Автор(ы)", "Название", "Год издания", "Жанр/Область", "Полка"])

    # A row made current from the keyboard: the panel shows its book.
    take_focus(table)
    press("Down")
    check("the list reads the row the focus mark reaches", wait_for(
        lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "1"), 5), focused())

    # Find: its result announced, its change of the selection reported in a
    # few events whatever the number of hits (every book is on a shelf
    # named "Полка ..."), and the hits selected.
    search = descendant(frame, pyatspi.ROLE_TEXT, "Текст для поиска")
    # The empty search box reached with Tab: its focus comes with no caret
    # event before it, which would make a screen reader take it for focused
    # already and say nothing.
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Найти"))
    start = len(events)
    press("Tab")
    check("Tab reaches the empty search box", wait_for(
        lambda: focused() == (pyatspi.ROLE_TEXT, "Текст для поиска"), 5), focused())
    check("the empty search box reports its focus with no caret event first",
          editor_events(start, "Текст для поиска") == [], editor_events(start, "Текст для поиска"))
    take_focus(search)
    search.queryEditableText().setTextContents("Полка")
    start = len(events)
    press("Return")
    check("Find's result is announced", announced(FIND_ALL), announcements()[-3:])
    pump(0.5)
    changes = [(e[2], e[3]) for e in events[start:] if e[0] == "object:state-changed:selected"]
    check("Find reports its selection in a batch, not row by row", 0 < len(changes) <= 3 and ("1", 1) in changes,
          changes)
    check("the table reports every row selected", len(grid.getSelectedRows()) == 42, len(grid.getSelectedRows()))
    take_focus(search)
    search.queryEditableText().setTextContents("Пушкин")
    press("Return")
    check("Find's result is announced", announced(FIND), announcements()[-3:])
    pump(0.5)
    check("the table reports the rows Find selected", sorted(grid.getSelectedRows()) == PUSHKIN_ROWS,
          list(grid.getSelectedRows()))
    rows = {row: grid.getAccessibleAt(row, 1) for row in (0, 4, 5, 6, 7, 8)}
    selected = {row: cell.getState().contains(pyatspi.STATE_SELECTED) for row, cell in rows.items()}
    check("the cells of hit rows are selected, the others not",
          selected == {row: row in PUSHKIN_ROWS for row in rows}, selected)
    check("a cell says when its row is not selected",
          rows[4].description == "не выбрана" and rows[5].description == "", (rows[4].description, rows[5].description))

    # The focus mark stands on the first hit; F3 and Shift+F3 move it from
    # hit to hit, reported as the focus, and leave the hits selected.
    take_focus(table)
    check("the list opens on the first hit", wait_for(lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "6"), 5),
          focused())
    press("F3")
    check("F3 goes to the next hit", wait_for(lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "7"), 5), focused())
    press("shift+F3")
    check("Shift+F3 goes back to the hit before", wait_for(lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "6"), 5),
          focused())
    check("F3 keeps the hits selected", sorted(grid.getSelectedRows()) == PUSHKIN_ROWS, list(grid.getSelectedRows()))
    press("F3", "F3", "F3")
    check("F3 past the last hit says so", announced(NO_MORE_HITS, 5), announcements()[-3:])
    press("Up", "Up")
    press("F3")
    check("after an arrow F3 still goes on to the next hit",
          wait_for(lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "7"), 5), focused())
    press("shift+F3")

    # A read-only editor that Tab brings the focus to is read once: its
    # name, role and text, nothing selected.
    author = descendant(frame, pyatspi.ROLE_TEXT, "Автор")
    start = len(events)
    press("Tab")
    wait_for(lambda: focused() == (pyatspi.ROLE_TEXT, "Автор"), 5)
    pump(0.3)
    check("an editor taking the focus is read from its focus alone, without caret or selection events",
          editor_events(start, "Автор") == [], editor_events(start, "Автор"))
    text = author.queryText()
    check("the author's read-only editor reports its text, nothing of it selected",
          text.getNSelections() == 0 and text.getText(0, -1) == "Пушкин А.С.",
          (text.getNSelections(), text.getText(0, -1)))

    start = len(events)
    press("Tab", "shift+Tab")
    pump(0.3)
    check("an editor losing the focus reports no selection dropped",
          editor_events(start, "Автор") == [], editor_events(start, "Автор"))

    # The panel's drop-down lists: the field's name and the value, here of
    # the first hit (Евгений Онегин, 1949, Поэзия, Полка 2).
    combos = {name: descendant(frame, pyatspi.ROLE_COMBO_BOX, name) for name in ("Год издания", "Жанр", "Полка")}
    values = {name: combo.queryText().getText(0, -1) if combo else None for name, combo in combos.items()}
    check("each drop-down list has its field's name and its value",
          values == {"Год издания": "1949", "Жанр": "Поэзия", "Полка": "Полка 2 (гостиная)"}, values)

    # Edit: the author's editor takes the focus; a changed year is reported.
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Изменить"))
    press("Return")
    check("Edit puts the focus on the author", wait_for(lambda: focused() == (pyatspi.ROLE_TEXT, "Автор"), 5),
          focused())
    check("the panel the focus enters is named by Edit's instruction",
          descendant(frame, pyatspi.ROLE_PANEL, EDIT) is not None)
    press("Tab", "Tab")
    check("Tab reaches the year list", wait_for(lambda: focused() == (pyatspi.ROLE_COMBO_BOX, "Год издания"), 5),
          focused())
    start = len(events)
    press("Down")
    year_changes = [e for e in events[start:] if e[0] == "object:text-changed:insert"
                    and e[1] == pyatspi.ROLE_COMBO_BOX and e[4] == "1950"]
    check("a changed year is reported as the list's new text", wait_for(lambda: [
        e for e in events[start:] if e[0] == "object:text-changed:insert" and e[2] == "Год издания"
        and e[4] == "1950"], 5), year_changes)

    # Apply: the focus lands on the status bar, which names the result, and
    # the list is one Shift+Tab away.
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Применить"))
    press("Return")
    check("after Apply the focus is on the status bar with the result",
          wait_for(lambda: focused() == (pyatspi.ROLE_STATUS_BAR, EDITED), 5), focused())
    status = descendant(frame, pyatspi.ROLE_STATUS_BAR)
    check("the status bar names the current book after Apply",
          status.description == CURRENT_RECORD + "1. Толстой Л.Н., «Война и мир»", status.description)
    press("shift+Tab")
    check("Shift+Tab reaches the title's editor, read-only",
          wait_for(lambda: focused() == (pyatspi.ROLE_TEXT, "Назв."), 5), focused())
    press("shift+Tab", "shift+Tab")
    check("and then the list",
          wait_for(lambda: focused() is not None and focused()[0] == pyatspi.ROLE_TABLE_CELL, 5), focused())

    # Add, then Apply with nothing typed.
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Добавить"))
    press("Return")
    check("Add puts the focus on the author", wait_for(lambda: focused() == (pyatspi.ROLE_TEXT, "Автор"), 5),
          focused())
    check("the panel the focus enters is named by Add's instruction",
          descendant(frame, pyatspi.ROLE_PANEL, ADD) is not None)
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Создать"))
    start = len(events)
    press("Return")
    check("an empty Add's refusal sends the focus to the empty author",
          wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[3] == 1 and e[2] == "Автор"
                               for e in events[start:]), 5), focused())
    check("the author's editor says the refusal", author.description == REFUSED, author.description)

    # Delete, answered Yes: the question names the book; the focus is on the
    # Apply button, and the panel's editors can be read with Shift+Tab.
    book = descendant(frame, pyatspi.ROLE_TEXT, "Автор").queryText().getText(0, -1)
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Удалить"))
    press("Return")
    check("Delete asks its question with Да focused", wait_for(
        lambda: focused() is not None and focused()[1].replace("&", "") == "Да", 5), focused())
    yes = next((b for w in app for b in [descendant(w, pyatspi.ROLE_PUSH_BUTTON, "&Да")
                                         or descendant(w, pyatspi.ROLE_PUSH_BUTTON, "Да")] if b), None)
    check("the question's Да names the book", yes is not None and book != "" and yes.description.startswith(book),
          (book, yes and yes.description))
    answered = len(events)
    press("Return")
    activate_window()
    check("Delete's instruction is announced as the window is active again", announced(DELETE, 5),
          announcements()[-3:])
    check("and told before the window's activation, so that it is said before the window's title",
          told_before_activation(DELETE, answered), [e[:3] for e in events[answered:answered + 6]])
    panel = descendant(frame, pyatspi.ROLE_PANEL, "Активная запись")
    check("the panel of Apply keeps its name, not saying the instruction again", panel is not None)
    apply_button = descendant(panel, pyatspi.ROLE_PUSH_BUTTON)
    check("Delete puts the focus on Apply", wait_for(
        lambda: apply_button is not None and apply_button.getState().contains(pyatspi.STATE_FOCUSED), 5),
        focused())
    check("Apply names the fields to check", apply_button.description.startswith("Автор: "),
          apply_button.description)
    press("shift+Tab")
    check("Shift+Tab from Apply reaches the title's editor, read-only", wait_for(
        lambda: focused() == (pyatspi.ROLE_TEXT, "Назв."), 5) and descendant(
        frame, pyatspi.ROLE_TEXT, "Назв.").getState().contains(pyatspi.STATE_READ_ONLY), focused())
    press("Tab")
    check("Tab goes back to Apply", wait_for(
        lambda: apply_button.getState().contains(pyatspi.STATE_FOCUSED), 5), focused())
    press("Return")
    check("Delete's result is what the focus reaches",
          wait_for(lambda: focused() == (pyatspi.ROLE_STATUS_BAR, DELETED), 5), focused())

    # The last row deleted, Delete again asks nothing about the book gone.
    press("shift+Tab", "shift+Tab", "shift+Tab", "End")
    check("End reaches the last row", wait_for(lambda: focused() == (pyatspi.ROLE_TABLE_CELL, "41"), 5), focused())
    press(*(["Tab"] * 6))
    press("Return")
    check("Delete asks about the last book", wait_for(
        lambda: focused() is not None and focused()[1].replace("&", "") == "Да", 5), focused())
    press("Return")
    activate_window()
    start = len(events)
    press("Return")
    check("the last book is deleted", wait_for(lambda: any(
        e[0] == "object:state-changed:focused" and e[3] == 1 and e[1] == pyatspi.ROLE_STATUS_BAR
        for e in events[start:]), 5) and grid.nRows == 40, grid.nRows)
    press("Tab", "Tab", "Tab", "Return")
    check("Delete without a current book says so and asks nothing",
          wait_for(lambda: status.name == SELECT_FIRST, 5) and announced(SELECT_FIRST, 5), status.name)

    # Another program's version of the book file, told while the status bar
    # keeps the focus.
    take_focus(status)
    pump(1.5)
    change_book_file_outside(work)
    check("a message shown while the status bar has the focus is announced", announced(OUTSIDE, 10),
          announcements()[-3:])
    check("the status bar keeps the focus", focused() is not None and focused()[0] == pyatspi.ROLE_STATUS_BAR,
          focused())

    # Sort with the focus on its button: the refilled list says nothing of
    # a focus it does not have.
    take_focus(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Сортировать"))
    pump(0.5)
    start = len(events)
    press("Return")
    pump(1.0)
    moved = [e for e in events[start:] if e[0] == "object:state-changed:focused" and e[3] == 1]
    check("Sort reports no focus move", moved == [], moved)
    check("Sort says what it did", announced(SORTED_BY_AUTHOR, 5), announcements()[-3:])
    check("the messages not read with the focus were announced",
          all(m in announcements() for m in (STARTUP, FIND, OUTSIDE, DELETE)))
    check("the instructions read with the focus were not announced apart",
          not any(m in announcements() for m in (EDIT, ADD, REFUSED)), announcements())

    list_menu_and_reports(app, frame, table)
    check("the program is still running", app_process.poll() is None)


def popup_menu():
    """The menu last shown, while it is on screen: a popup is no child of
    the application, and is met through its events."""
    for kind, role, name, detail1, *_, source in reversed(events):
        if kind == "object:state-changed:showing" and role == pyatspi.ROLE_POPUP_MENU:
            try:
                return source if detail1 == 1 and source.getState().contains(pyatspi.STATE_SHOWING) else None
            except Exception:  # gone
                return None
    return None


def report_box(app, title):
    for window in app:
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and window.name == title \
                and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def line_at_caret(text):
    line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return line.rstrip("\n")


def list_menu_and_reports(app, frame, table):
    """The list's menu, opened from the keyboard both ways, and the
    statistics box read line by line and closed."""
    take_focus(table)
    press("Down")
    wait_for(lambda: focused() is not None and focused()[0] == pyatspi.ROLE_TABLE_CELL, 5)
    for key in ("Menu", "shift+F10"):
        start = len(events)
        press(key)
        menu = wait_for(lambda: popup_menu(), 5)
        check(key + " opens the list's menu, named", menu is not None and menu.name == "Действия со списком книг",
              menu and menu.name)
        if menu is None:
            return
        items = [(item.getRole(), item.name) for item in menu if item is not None and item.name]
        check("the menu holds its four commands as menu items", items == [
            (pyatspi.ROLE_MENU_ITEM, name) for name in ("Печать…", "Сохранить список в PDF…", "Повторы…",
                                                         "Статистика…")], items)
        check("the menu opened from the keyboard puts the focus on its first command",
              wait_for(lambda: focused() == (pyatspi.ROLE_MENU_ITEM, "Печать…"), 5), focused())
        pump(0.5)
        kinds = [e[0] for e in events[start:]]
        first = next((i for i, e in enumerate(events[start:]) if e[0] == "object:state-changed:focused"
                      and e[1] == pyatspi.ROLE_MENU_ITEM), len(kinds))
        check("and no activation of the window follows, which would be said as the menu closing",
              "window:activate" not in kinds[first:], kinds)
        if key == "Menu":
            press("Escape")
            check("Escape closes the menu", wait_for(lambda: popup_menu() is None, 5))
            check("and the focus is back in the list", wait_for(
                lambda: focused() is not None and focused()[0] == pyatspi.ROLE_TABLE_CELL, 5), focused())
    press("Up")
    check("Up from the first command goes round to Статистика…", wait_for(lambda: focused() == (pyatspi.ROLE_MENU_ITEM, "Статистика…"), 5),
          focused())
    press("Return")
    box = wait_for(lambda: report_box(app, "Статистика"), 10)
    check("Статистика… opens a dialog named Статистика", box is not None)
    if box is None:
        return
    report = descendant(box, pyatspi.ROLE_TEXT, "Текст отчёта")
    check("the report's text takes the focus as the box opens",
          wait_for(lambda: focused() == (pyatspi.ROLE_TEXT, "Текст отчёта"), 5), focused())
    check("the report's text is read-only", report is not None and report.getState().contains(
        pyatspi.STATE_READ_ONLY) and not report.getState().contains(pyatspi.STATE_EDITABLE),
        report and report.getState().getStates())
    text = report.queryText()
    lines = text.getText(0, -1).split("\n")
    check("the report's text holds the statistics over several lines",
          len(lines) > 3 and lines[0].startswith("Статистика"), lines[:3])
    check("the caret stands on the first line", line_at_caret(text) == lines[0], line_at_caret(text))
    heard = []
    for number in (1, 2):
        start = len(events)
        press("Down")
        moved = wait_for(lambda: [e for e in events[start:] if e[0] == "object:text-caret-moved"
                                  and e[2] == "Текст отчёта"], 5)
        heard.append((bool(moved), line_at_caret(text)))
    check("Down moves the caret line by line, with an event a screen reader reads the line from",
          heard == [(True, lines[1]), (True, lines[2])], heard)
    press("ctrl+End")
    check("Ctrl+End reaches the last line", wait_for(lambda: text.caretOffset == text.characterCount, 5),
          (text.caretOffset, text.characterCount))
    buttons = [b.name for b in pyatspi.findAllDescendants(box, lambda x: x.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
    check("the box has Сохранить…, Печать… and Закрыть", buttons == ["Сохранить…", "Печать…", "Закрыть"], buttons)
    press("Tab")
    check("Tab goes from the text to Сохранить…",
          wait_for(lambda: focused() == (pyatspi.ROLE_PUSH_BUTTON, "Сохранить…"), 5), focused())
    press("Tab", "Tab")
    check("and on to Закрыть", wait_for(lambda: focused() == (pyatspi.ROLE_PUSH_BUTTON, "Закрыть"), 5), focused())
    press("Return")
    check("Закрыть closes the box", wait_for(lambda: report_box(app, "Статистика") is None, 5))
    activate_window()
    check("the focus is back in the list after the box closes", wait_for(
        lambda: focused() is not None and focused()[0] == pyatspi.ROLE_TABLE_CELL, 5), focused())

    # The duplicates box, opened and closed with Escape.
    press("Menu")
    wait_for(lambda: focused() == (pyatspi.ROLE_MENU_ITEM, "Печать…"), 5)
    press("Up", "Up", "Return")
    box = wait_for(lambda: report_box(app, "Повторы"), 10)
    check("Повторы… opens a dialog named Повторы with the report's text focused", box is not None and wait_for(
        lambda: focused() == (pyatspi.ROLE_TEXT, "Текст отчёта"), 5), focused())
    press("Escape")
    check("Escape closes it", wait_for(lambda: report_box(app, "Повторы") is None, 5))
    activate_window()
    check("and the focus is back in the list", wait_for(
        lambda: focused() is not None and focused()[0] == pyatspi.ROLE_TABLE_CELL, 5), focused())


if __name__ == "__main__":
    sys.exit(main())
