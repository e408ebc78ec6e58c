// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Where a report's bytes go, and the buffer that hands them on in pieces of whole lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tomewise {

// Where a report's bytes go, piece by piece; false stops the report.
using PutPiece = std::function<bool(std::string_view)>;

// Gathers a report's text and hands it on in pieces of about a megabyte,
// each ending where a line of the report ends (never inside a character).
class PieceBuffer {
  public:
    explicit PieceBuffer(PutPiece put) : put_(std::move(put)) { text_.reserve(kPieceSize + 4096); }

    std::string& text() { return text_; }
    // After a whole line: passes the text on once a piece is full.
    bool LineDone() {
        if (text_.size() < kPieceSize) return !failed_;
        return Flush();
    }
    // Passes on what is gathered; false once any piece was refused.
    bool Flush() {
        if (!failed_ && !put_(text_)) failed_ = true;
        text_.clear();
        return !failed_;
    }

  private:
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    PutPiece put_;
    std::string text_;
    bool failed_ = false;
};

}  // namespace tomewise
