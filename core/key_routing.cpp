// SPDX-License-Identifier: GPL-3.0-or-later
// Which key does what in the window, given the control that has the focus.
#include "key_routing.h"

#include "step.h"

namespace vridomat {

namespace {

using design::Kind;

bool IsA(Id control, Kind kind) {
    return control != Id::None && design::ControlOf(control).kind == kind;
}

// The character a key types, when it types exactly one; 0 otherwise.
char32_t OneCharacter(std::u16string_view text) {
    if (text.size() == 1) {
        return text[0];
    }
    if (text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 &&
        text[1] < 0xE000) {
        return 0x10000 + ((char32_t{text[0]} - 0xD800) << 10) + (text[1] - 0xDC00);
    }
    return 0;
}

// Whether the step box takes every character of a typed text; a lone surrogate is no digit.
bool StepBoxTakesAll(std::u16string_view text, char32_t decimalSeparator) {
    for (const char16_t unit : text) {
        if (!StepBoxTakes(unit, decimalSeparator)) {
            return false;
        }
    }
    return true;
}

} // namespace

KeyAction RouteKey(Id focused, const KeyPress& key) {
    const bool onButton = IsA(focused, Kind::Button);
    const bool inStepBox = focused == Id::SpinEdit1;

    // Up and Down step the step box, whatever else is held.
    if (inStepBox && (key.key == Key::Up || key.key == Key::Down)) {
        return {key.key == Key::Up ? KeyAction::StepUp : KeyAction::StepDown};
    }
    // The clipboard's and the text boxes' own shortcuts, and Alt Gr's characters.
    if (key.ctrl) {
        return {};
    }
    // Alt with a button's letter presses it from anywhere; with another letter it types
    // nothing into a text box. In the step box such a letter is refused below, as typed.
    if (key.alt) {
        if (const Id button = design::ButtonOfAccelerator(OneCharacter(key.text));
            button != Id::None) {
            return {KeyAction::Press, button};
        }
        if (IsA(focused, Kind::Memo) && !key.text.empty()) {
            return {KeyAction::Swallow};
        }
    }
    switch (key.key) {
    case Key::Enter:
        // No button is the default one: Enter presses the focused button, makes a line in a
        // text box and is refused by the step box, where it would press nothing.
        if (onButton) {
            return {KeyAction::Press, focused};
        }
        return {inStepBox ? KeyAction::Refuse : KeyAction::Pass};
    case Key::Escape:
        // No button is the cancel button, and the window is no dialog box that Escape closes.
        return {KeyAction::Swallow};
    case Key::Up:
    case Key::Down:
        return {};
    case Key::Other:
        break;
    }
    // On a focused button a button's letter alone presses that button. Space is the button's
    // own: every toolkit's button presses on it, showing itself pressed while the key is down.
    if (onButton && !key.alt) {
        if (const Id button = design::ButtonOfAccelerator(OneCharacter(key.text));
            button != Id::None) {
            return {KeyAction::Press, button};
        }
    }
    if (inStepBox && !StepBoxTakesAll(key.text, key.decimalSeparator)) {
        return {KeyAction::Refuse};
    }
    return {};
}

} // namespace vridomat
