// SPDX-License-Identifier: GPL-3.0-or-later
// The step box as a state machine: how its text changes by the arrow keys, by its arrow buttons
// pressed, held and released, and as the focus enters and leaves it. Its text lives in the
// platform's edit line; this keeps only what an arrow held down needs.
#pragma once

#include "form_controls.h"

#include <cstdint>

namespace vridomat {

// The mouse button that pressed an arrow: only the primary one steps, as in the windows; a right
// or a middle press does nothing, held or not.
enum class MouseButton { Primary, Other };

class StepBoxModel {
public:
    explicit StepBoxModel(FormControls& controls) : controls_(controls) {}

    // The step as a conversion reads it: the box's text, unclamped, or the smallest step when
    // the text holds no number.
    std::int32_t Value();
    // Up (+1) or down (-1) by one increment, into the range: from the arrow keys and arrows.
    void StepBy(int direction);

    // The focus entered the box: by the keyboard (Tab, Shift+Tab, a label's key) it selects the
    // whole text, so that typing replaces it; by the mouse it leaves the caret where it was put.
    void Entered(bool byKeyboard);
    // The focus left the box. Moved to another control of the window, a number outside the range
    // is brought into it; a switch to another window or a menu changes nothing.
    void Left(bool toAnotherControl);

    // An arrow pressed with the mouse (direction +1 up, -1 down): with the primary button the
    // focus goes to the box and the repeat timer starts; nothing steps yet.
    void ArrowPressed(int direction, MouseButton button = MouseButton::Primary);
    // While an arrow is held, the pointer moved on or off it: off it, the arrow pauses.
    void ArrowPointerOn(bool on);
    // The mouse button released: over the arrow, it steps once more.
    void ArrowReleased(bool overTheArrow);
    // The press ended without a release (another window took the mouse): no step.
    void ArrowCancelled();
    // An arrow pressed without the mouse (a screen reader's action): one step.
    void ArrowInvoked(int direction);
    // The repeat timer's shot: a held arrow with the pointer on it steps, and the timer goes on
    // at the repeat interval.
    void RepeatTimerFired();

private:
    FormControls& controls_;
    // The arrow held down: +1, -1, or 0 for none.
    int heldDirection_ = 0;
    bool pointerOnArrow_ = false;
};

} // namespace vridomat
