// SPDX-License-Identifier: GPL-3.0-or-later
// The error box for a failure, and the seam that tests answer it by.
#pragma once

#include <exception>
#include <functional>

class QString;
class QWidget;

namespace vridomat::ui {

// Shows an error message box with a title and a message.
void ShowErrorBox(QWidget* parent, const QString& title, const QString& message);

// What shows the box, replaceable so that a test sees the title and the message without a
// modal box that could wait for ever; an empty function brings the real box back.
using ErrorBoxShower =
    std::function<void(QWidget* parent, const QString& title, const QString& message)>;
void ReplaceErrorBox(ErrorBoxShower shower);

// Shows a failure of the window `widget` is in as its commands' are shown (FormModel).
void ReportFailure(QWidget* widget, const std::exception& error);

// Runs the window's work from one of Qt's event handlers. An exception must never unwind through
// Qt's event loop, so one that escapes is shown here, and the program goes on.
template <typename Command> void RunShowingErrors(QWidget* widget, Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ReportFailure(widget, error);
    }
}

} // namespace vridomat::ui
