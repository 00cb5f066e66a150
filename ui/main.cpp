// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: its command line, the application and the one window.
#include "CommandLine.h"
#include "DisplayFailure.h"
#include "SwedishQt.h"
#include "Unit1.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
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
    const int status = application.exec();
    // Qt's Wayland plugin (6.4, as Debian 12 ships it) may hang for good while it takes down its
    // connection: its event thread waits on a read that the main thread will never make, and
    // the window is gone but the program never ends. Nothing is left to save or hand over there
    // (a Wayland clipboard ends with its owner), so the program ends here. On X11 the
    // application's teardown hands the clipboard to the clipboard manager, and runs.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
