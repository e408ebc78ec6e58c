#pragma once

#include <QLabel>
#include <QPlainTextEdit>

namespace tomewise::ui {

// A label with a click event (the status line).
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A read-only multi-line text with a click event (the credits panel).
class ClickableMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tomewise::ui
