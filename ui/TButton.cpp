// SPDX-License-Identifier: GPL-3.0-or-later
// A button that its letter presses while it has the focus, as the design's buttons are.
#include "TButton.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

bool TButton::CarriesAccelerator(int key) const {
    const QKeySequence accelerator = QKeySequence::mnemonic(text());
    return !accelerator.isEmpty() && accelerator[0].key() == key;
}

bool TButton::event(QEvent* event) {
    // Qt presses a button on its accelerator with a delayed animated click; the command must
    // run at once, reading the step box as it is typed.
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous() && isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == 0) {
        click();
        return;
    }
    if ((mods == Qt::NoModifier || mods == Qt::ShiftModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        for (TButton* button : window()->findChildren<TButton*>()) {
            if (button->isEnabled() && button->isVisible() &&
                button->CarriesAccelerator(event->key())) {
                button->click();
                return;
            }
        }
    }
    QPushButton::keyPressEvent(event);
}
