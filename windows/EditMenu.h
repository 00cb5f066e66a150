// SPDX-License-Identifier: GPL-3.0-or-later
// The right-click menu of the window's edit boxes, in Swedish.
#pragma once

#include <windows.h>

// Shows the box's menu for WM_CONTEXTMENU at `at` (screen coordinates, or -1, -1 from the
// keyboard, when the menu opens at the caret) and carries out the item chosen by sending the box
// the message the system's own menu would send: its copy goes through the box's own WM_COPY.
// The system's menu is in the system's language, English beside Swedish captions on an English
// Windows; this one has the words of the Linux window's menus.
void ShowEditMenu(HWND edit, LPARAM at);
