// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: its command line, the application and the one window.
#include "CommandLine.h"
#include "SwedishQt.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication application(argc, argv);
    application.setApplicationName("vridomat");
    application.setApplicationDisplayName("Vridomat");
    application.setDesktopFileName("se.vridomat.vridomat");
    LoadSwedishQtTexts(application);

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
