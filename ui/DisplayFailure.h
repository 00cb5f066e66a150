// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says when it finds no display to open its window on.
#pragma once

namespace vridomat::ui {

// Held while the application connects to its display. Qt ends a program that finds no display
// it can open with SIGABRT and a core dump, after advising to reinstall the application; while
// this is held, that failure is told in Swedish, naming the display the environment gave (or
// that it gave none), and the program exits with status 2 instead.
class DisplayFailureReport {
public:
    DisplayFailureReport();
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;
};

} // namespace vridomat::ui
