// SPDX-License-Identifier: GPL-3.0-or-later
// Shift+F10, the desktops' key for a control's context menu beside the Menu key.
#pragma once

class QKeyEvent;
class QPoint;
class QWidget;

namespace vridomat::ui {

// Opens `control`'s context menu at `at` (in its coordinates), as the Menu key does, when the
// key is Shift+F10: the desktops' convention, which Qt leaves to each program. Says whether it
// did.
bool OpenContextMenuOnShiftF10(const QKeyEvent* key, QWidget* control, const QPoint& at);

} // namespace vridomat::ui
