// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about a control whose own kind the system cannot know.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Answers WM_GETOBJECT for the client area of `window` with the system's own accessible object
// for it, but in the role given: the step box is a spin button, not plain text, and its arrows
// are buttons, not bare windows. `press`, when given, is the control's default action, which a
// screen reader calls "Tryck"; `description`, when given, what the reader tells of the control
// beside its name and value. The answer is 0 for any other request, and when there is no object
// to give: the window's usual procedure answers then.
LRESULT AnswerAccessibleRole(HWND window, WPARAM wParam, LPARAM lParam, long role,
                             std::function<void()> press, std::wstring description = {});
