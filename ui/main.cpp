// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: its command line, the application and the one window.
#include "CommandLine.h"
#include "DisplayFailure.h"
#include "SwedishQt.h"
#include "Unit1.h"

#include <QApplication>
#include <QLocale>

#include <optional>

int main(int argc, char* argv[]) {
    if (const auto status = vridomat::ui::AnswerCommandLine(argc, argv)) {
        return *status;
    }
    std::optional<vridomat::ui::DisplayFailureReport> displayFailure(std::in_place);
    QApplication application(argc, argv);
    displayFailure.reset();
    application.setApplicationName("vridomat");
    application.setApplicationDisplayName("Vridomat");
    application.setDesktopFileName("se.vridomat.vridomat");
    vridomat::ui::LoadSwedishQtTexts(application);
    // The program is Swedish whatever the user's locale, and says so to screen readers, which
    // ask for the program's locale to choose a voice.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
