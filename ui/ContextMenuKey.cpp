// SPDX-License-Identifier: GPL-3.0-or-later
// Shift+F10 opening a control's context menu.
#include "ContextMenuKey.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vridomat::ui {

bool OpenContextMenuOnShiftF10(const QKeyEvent* key, QWidget* control, const QPoint& at) {
    // The keypad flag is masked off before comparing, so it makes no difference, while
    // Ctrl+Shift+F10 is refused.
    if (key->key() != Qt::Key_F10 ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) {
        return false;
    }
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
    // Delivered before the call returns, so the event may live on the stack; postEvent would need
    // a heap one.
    QCoreApplication::sendEvent(control, &menu);
    // True even if the control ignored the event.
    return true;
}

} // namespace vridomat::ui
