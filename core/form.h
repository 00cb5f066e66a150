// SPDX-License-Identifier: GPL-3.0-or-later
// The window's behaviour, once for every front-end: the five commands and what a failed one
// leaves, the step box, which key does what, and what a text box holds beside what it shows.
//
// How a front-end binds to it (PuTTY's shape): the model calls the platform, the platform never
// decides a rule.
// - The front-end implements FormControls (form_controls.h) over its toolkit and makes one
//   FormModel on it, with the BoxStyle of its text boxes.
// - It translates each native event into one call of the model, below, and does what the event
//   would do natively only where the model says so (KeyPressed returning false) or where the
//   model has no say (caret moves, selecting, the toolkit's own editing and drawing).
// - The model calls back only into FormControls, during the call that the event made. Focus
//   may deliver StepBoxEntered/StepBoxLeft at once, which the model allows for.
// - On the web, core_module.cpp is that front-end in C++: it implements FormControls by calling
//   the page's JavaScript and exports the calls below, so the page binds elements and nothing
//   else. A clipboard that answers later (the browser's) is the platform's to wait for:
//   PutOnClipboard and PasteAtCaret return at once and may finish afterwards.
//
// Commands: a button's click, Space or Enter on it and its accelerator run Press(button); each
// tells a screen reader what it did (FormControls::Announce). A
// command reads the boxes as they are at that moment (a click has already moved the focus, so
// the step box is clamped; an accelerator leaves it as typed). A command that fails (a text too
// large for the memory left) leaves both boxes as they were and is shown in an error box titled
// "Vridomat" with its message in Swedish; the program goes on.
#pragma once

#include "form_controls.h"
#include "key_routing.h"
#include "step_box.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace vridomat {

class FormModel {
public:
    FormModel(FormControls& controls, BoxStyle style);

    // The five commands, by their handlers' names, and by the button that runs them.
    void cmdEraseClick();
    void cmdAvslutaClick();
    void cmdKopieraClick();
    void cmdKonverteraClick();
    void cmdKlistrainClick();
    void Press(Id button);

    // A key pressed while `focused` has the focus (Id::None: no control of the window). True
    // when the model has dealt with it, and the front-end drops the native event; false when it
    // is the control's own.
    bool KeyPressed(Id focused, const KeyPress& key);

    // The step box's focus and arrows; see StepBoxModel.
    void StepBoxEntered(bool byKeyboard) { stepBox_.Entered(byKeyboard); }
    void StepBoxLeft(bool toAnotherControl) { stepBox_.Left(toAnotherControl); }
    void ArrowPressed(int direction, MouseButton button = MouseButton::Primary) {
        stepBox_.ArrowPressed(direction, button);
    }
    void ArrowPointerOn(bool on) { stepBox_.ArrowPointerOn(on); }
    void ArrowReleased(bool overTheArrow) { stepBox_.ArrowReleased(overTheArrow); }
    void ArrowCancelled() { stepBox_.ArrowCancelled(); }
    void ArrowInvoked(int direction) { stepBox_.ArrowInvoked(direction); }
    void RepeatTimerFired() { stepBox_.RepeatTimerFired(); }
    // The step a conversion reads now, for what a screen reader is told of the box.
    std::int32_t StepValue() { return stepBox_.Value(); }
    // Sets the step box to a value, into its range, as a screen reader may.
    void SetStepValue(std::int64_t value);

    // A text box's text: the text last set while the box shows it unchanged (its controls as
    // themselves, not as the pictures shown for them), else the box's own. Valid until the next
    // call of the model.
    std::u16string_view TextOf(Id box);
    // Replaces a text box's text, unless it already holds exactly this text, so that converting
    // twice keeps the selection and the scroll position. The box shows it in its BoxStyle; the
    // text is held only once the box has taken it.
    void SetTextOf(Id box, std::u16string text);
    // What copying a text box's selection puts on the clipboard, however it is copied (Kopiera,
    // Ctrl+C, the box's menu), or nothing when nothing is selected.
    std::optional<std::u16string> CopiedText(Id box);

    // Shows a failure as a command's is shown: for the platform's own paths (a paste by Ctrl+V)
    // that run outside the commands.
    void ReportFailure(const std::exception& error);

private:
    // Runs a command; a failure is shown, and the program goes on.
    template <typename Command> void Run(Command&& command);
    std::optional<std::u16string>& HeldOf(Id box);

    FormControls& controls_;
    BoxStyle style_;
    StepBoxModel stepBox_;
    // The text each text box was last set to, while it may still show it: the input box's, the
    // output box's.
    std::array<std::optional<std::u16string>, 2> held_;
    // A box's own text as last read, for TextOf to give a view of.
    std::u16string fetched_;
};

} // namespace vridomat
