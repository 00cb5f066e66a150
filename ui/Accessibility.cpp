// SPDX-License-Identifier: GPL-3.0-or-later
// Installs the accessible descriptions of the window's own controls.
#include "Accessibility.h"

#include "MemoAccessible.h"
#include "SpinEditAccessible.h"
#include "TMemo.h"
#include "TSpinEdit.h"

#include <QAccessible>
#include <QLineEdit>

namespace vridomat::ui {

namespace {

// Qt asks with the object's own class name first, then with each base class's, until it gets a
// description, so these exact comparisons also catch subclasses and the casts hold.
QAccessibleInterface* AccessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String(TMemo::staticMetaObject.className())) {
        return new MemoAccessible(static_cast<TMemo*>(object));
    }
    if (className == QLatin1String(TSpinEdit::staticMetaObject.className())) {
        return new SpinEditFrameAccessible(static_cast<TSpinEdit*>(object));
    }
    if (className == QLatin1String(QLineEdit::staticMetaObject.className())) {
        auto* editor = static_cast<QLineEdit*>(object);
        // Only a line edit whose parent is a step box is described here; for others the null below
        // leaves Qt to its own description.
        if (qobject_cast<TSpinEdit*>(editor->parentWidget()) != nullptr) {
            return new SpinEditAccessible(editor);
        }
    }
    return nullptr;
}

} // namespace

void InstallAccessibleControls() {
    // Qt skips a factory it already holds, so a repeated call adds no duplicate.
    QAccessible::installFactory(&AccessibleControl);
}

} // namespace vridomat::ui
