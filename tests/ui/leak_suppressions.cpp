// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Linked into ui_tests only: the monkey runs with the sanitizers' fast stacks.

#if defined(__SANITIZE_ADDRESS__)
// Qt's widget code is built without exception cleanups: an error that
// unwinds from a click handler through it (the error-box tests) skips the
// release of the mouse event's copy and point data and of the button's guard
// pointer. These are Qt's bytes, left once per such error; the leak checker
// of the sanitizer build is told about them, with full stacks so that the
// names match.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QSinglePointEvent::QSinglePointEvent\n"
           "leak:QMutableEventPoint::detach\n"
           "leak:QEventPoint::QEventPoint\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
extern "C" const char* __lsan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
