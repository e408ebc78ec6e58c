// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A Yes/No question, and the window's own box that asks it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tomewise::ui {

// A Yes/No question: true for Yes.
using YesNoQuestion = std::function<bool(const QString& text, bool yesIsDefault)>;

// The window's own question box: owned by parent, no icon, an empty title,
// Yes and No buttons, the default one as asked. A detail (what the question
// is about) is not shown: assistive technology reads it as the description
// of each button.
bool AskYesNo(QWidget* parent, const QString& text, bool yesIsDefault, const QString& detail = {});

}  // namespace tomewise::ui
