// SPDX-License-Identifier: GPL-3.0-or-later
// What every key does in the window, given the control that has the focus: which button a key
// presses, what Enter, Escape and the arrow keys do, and which characters the step box refuses.
// A rule of the keys is changed here and nowhere else; a new KeyAction kind also needs each
// front-end's key handler to carry it out (Qt's shortcut check, the Windows program's busy check,
// the page's buttonOfKey). Space on a focused button is left to the
// button (Pass), which presses itself on it in every toolkit; its click is FormModel::Press.
#pragma once

#include "window_design.h"

#include <string_view>

namespace vridomat {

using design::Id;

// The keys the window gives a meaning of its own; every other key is Other, and is known by the
// text it types.
enum class Key { Other, Enter, Escape, Up, Down };

// A key press as a front-end translates it from its toolkit's event.
struct KeyPress {
    Key key = Key::Other;
    // What the key types: a letter, " " for Space, a digit, a text an input method composed;
    // empty for a key that types nothing. With Alt, the letter on the key.
    std::u16string_view text;
    bool alt = false;
    // Ctrl, or the Command key on a Mac; Alt Gr, which Windows reports as Ctrl+Alt, counts so.
    bool ctrl = false;
    // The user's decimal separator, which the step box takes as the user's keyboard habit.
    char32_t decimalSeparator = U'.';
};

// What becomes of a key press.
struct KeyAction {
    enum Kind {
        Pass,   // the control's own: it types, moves the caret, the focus, and so on
        Press,  // presses `button`; the focus stays where it is
        StepUp, // steps the step box up
        StepDown,
        Refuse,  // the standard beep, and nothing else
        Swallow, // nothing at all
    };
    Kind kind = Pass;
    Id button = Id::None;

    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

KeyAction RouteKey(Id focused, const KeyPress& key);

} // namespace vridomat
