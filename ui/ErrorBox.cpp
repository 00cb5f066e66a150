// SPDX-License-Identifier: GPL-3.0-or-later
// The error box, the seam that tests answer it by, and failures handed to the form model.
#include "ErrorBox.h"

#include "Unit1.h"

#include <QMessageBox>

namespace vridomat::ui {

namespace {

ErrorBoxShower& Shower() {
    static ErrorBoxShower shower;
    return shower;
}

} // namespace

void ReplaceErrorBox(ErrorBoxShower shower) {
    Shower() = std::move(shower);
}

void ShowErrorBox(QWidget* parent, const QString& title, const QString& message) {
    if (Shower()) {
        Shower()(parent, title, message);
        return;
    }
    QMessageBox::critical(parent, title, message);
}

void ReportFailure(QWidget* widget, const std::exception& error) {
    if (auto* form = qobject_cast<TForm1*>(widget->window())) {
        form->ReportFailure(error);
    }
}

} // namespace vridomat::ui
