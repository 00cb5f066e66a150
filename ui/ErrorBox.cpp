// SPDX-License-Identifier: GPL-3.0-or-later
// The error box for a command that failed, in Swedish, and the seam that tests answer it by.
#include "ErrorBox.h"

#include "messages.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <new>

namespace vridomat::ui {

namespace {

ErrorBoxShower& Shower() {
    static ErrorBoxShower shower;
    return shower;
}

// The message of an exception in Swedish: the standard library's own are English.
QString MessageOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        return QString::fromStdU16String(std::u16string(vridomat::messages::kOutOfMemory));
    }
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void ReplaceErrorBox(ErrorBoxShower shower) {
    Shower() = std::move(shower);
}

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    const QString title = QGuiApplication::applicationDisplayName();
    if (Shower()) {
        Shower()(parent, title, MessageOf(error));
        return;
    }
    QMessageBox::critical(parent, title, MessageOf(error));
}

} // namespace vridomat::ui
