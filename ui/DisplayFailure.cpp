// SPDX-License-Identifier: GPL-3.0-or-later
// A display that cannot be opened, told in Swedish with a status of its own instead of a core.
#include "DisplayFailure.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vridomat::ui {

namespace {

constexpr int kNoDisplayStatus = 2;

QtMessageHandler previousHandler = nullptr;

// The environment variables that choose a display, with their values, as "DISPLAY=:1"; empty
// when none is set.
std::string DisplaysNamed() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : ", ") + std::string(name) + "=" + value;
        }
    }
    return named;
}

std::string Explanation() {
    const std::string named = DisplaysNamed();
    if (named.empty()) {
        return "vridomat: fönstret kan inte visas: ingen skärm är angiven, varken DISPLAY eller "
               "WAYLAND_DISPLAY är satt.\n"
               "Starta Vridomat i en grafisk session, eller flytta text i terminalen med "
               "vridomat-cli.\n";
    }
    return "vridomat: fönstret kan inte visas: skärmen går inte att öppna (" + named + ").\n";
}

// Qt's failure to open any display is its one fatal message while the application starts.
void ReportFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    std::fputs(Explanation().c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(kNoDisplayStatus);
}

} // namespace

DisplayFailureReport::DisplayFailureReport() {
    previousHandler = qInstallMessageHandler(ReportFatal);
}

DisplayFailureReport::~DisplayFailureReport() {
    qInstallMessageHandler(previousHandler);
}

} // namespace vridomat::ui
