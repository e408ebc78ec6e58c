// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tomewise {

// Why a tool did not do what it was asked, as the user reads it: one or more
// Russian sentences (UTF-8), printed one a line.
struct Refusal {
    std::vector<std::string> lines;
};

inline Refusal RefuseWith(std::string line) { return Refusal{{std::move(line)}}; }

// A value, or the refusal that kept it from being made.
template <typename T>
class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : state_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
    Outcome(Refusal refusal) : state_(std::move(refusal)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
    [[nodiscard]] T& value() { return std::get<T>(state_); }
    [[nodiscard]] const T& value() const { return std::get<T>(state_); }
    [[nodiscard]] const Refusal& refusal() const { return std::get<Refusal>(state_); }

  private:
    std::variant<T, Refusal> state_;
};

// Done, or refused.
template <>
class [[nodiscard]] Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Refusal refusal)
        : refusal_(std::move(refusal)), ok_(false) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const Refusal& refusal() const { return refusal_; }

  private:
    Refusal refusal_;
    bool ok_ = true;
};

}  // namespace tomewise
