// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/error.h"
#include "store/load_report.h"
#include "texts/load_problem_text.h"

namespace tomewise::testing {

// An error of the core as "<file>: <the system's English message>", for
// checks that name the exact errno.
inline std::string SystemText(const Error& error) {
    if (error.kind != ErrorKind::System)
        return error.file + ": <kind " + std::to_string(static_cast<int>(error.kind)) + ">";
    return error.file + ": " + std::strerror(error.errnum);
}

// The description of a problem names its file and line, then says what is
// wrong.
inline ::testing::AssertionResult DescribedWithFileAndLine(const LoadProblem& problem) {
    const std::string text = DescribeProblem(problem);
    const std::string prefix =
        problem.file + (problem.line > 0 ? ", строка " + std::to_string(problem.line) : std::string()) + ": ";
    if (!text.starts_with(prefix))
        return ::testing::AssertionFailure() << "'" << text << "' does not start with '" << prefix << "'";
    if (text.size() <= prefix.size() + 8 || text.find("неизвестная ошибка") != std::string::npos) {
        return ::testing::AssertionFailure() << "'" << text << "' does not say what is wrong";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tomewise::testing
