#pragma once

#include <exception>

class QWidget;

// Shows an error message box titled with the program's name and the exception's message.
void ShowErrorBox(QWidget* parent, const std::exception& error);

// Runs a command from an event handler. An exception must never unwind through Qt's event loop,
// so one that escapes the command is shown in an error box here, and the program goes on.
template <typename Command> void RunShowingErrors(QWidget* parent, Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error);
    }
}
