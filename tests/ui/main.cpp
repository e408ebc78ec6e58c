// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The main of the window test programs: the tests run inside the program's
// own application object.

#include <gtest/gtest.h>

#include "ui/tomewise_application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests need no display; listing them at build time must not either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tomewise::ui::TomewiseApplication app;
    return RUN_ALL_TESTS();
}
