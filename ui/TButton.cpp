// SPDX-License-Identifier: GPL-3.0-or-later
// A button that its accelerator presses at once.
#include "TButton.h"

#include <QShortcutEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

bool TButton::event(QEvent* event) {
    // Qt presses a button on its accelerator with a delayed animated click; the command must
    // run at once, reading the step box as it is typed. The form's controls hand the window's
    // keys to its model first; this is the accelerator where the focus is on none of them.
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous() && isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}
