// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's texts in Swedish.
#pragma once

#include <QString>

class QCoreApplication;

namespace vridomat::ui {

// Loads Qt's own Swedish texts (the text boxes' context menus, the error box's button), whatever
// the user's locale: the interface is Swedish by design, and Qt's texts must not be the only
// English ones. The texts the window shows are built in; Qt's catalogue, looked for in
// catalogueFolder (Qt's own translations by default), adds the rest where it is installed.
bool LoadSwedishQtTexts(QCoreApplication& application, const QString& catalogueFolder = {});

} // namespace vridomat::ui
