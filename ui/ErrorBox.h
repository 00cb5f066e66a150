// SPDX-License-Identifier: GPL-3.0-or-later
// Failures of commands shown in a message box titled with the program's name.
#pragma once

#include <exception>
#include <functional>

class QString;
class QWidget;

namespace vridomat::ui {

// Shows an error message box titled with the program's name and the exception's message.
void ShowErrorBox(QWidget* parent, const std::exception& error);

// What shows the box, replaceable so that a test sees the title and the message without a
// modal box that could wait for ever; an empty function brings the real box back.
using ErrorBoxShower =
    std::function<void(QWidget* parent, const QString& title, const QString& message)>;
void ReplaceErrorBox(ErrorBoxShower shower);

// Runs a command from an event handler. An exception must never unwind through Qt's event loop,
// so one that escapes the command is shown in an error box here, and the program goes on.
template <typename Command> void RunShowingErrors(QWidget* parent, Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error);
    }
}

} // namespace vridomat::ui
