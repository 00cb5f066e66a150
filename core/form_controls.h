// SPDX-License-Identifier: GPL-3.0-or-later
// What the form model asks of a platform's window: the few operations on its controls, the
// clipboard, the sound, the timer and the error box that FormModel calls. Each front-end
// implements FormControls once over its toolkit; see form.h for how the two meet.
#pragma once

#include "window_design.h"
#include "window_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vridomat {

using design::Id;

// A box's selection, [start, end) in the UTF-16 places of the text the box shows (a two-unit
// line break counts as two where the box shows it so). start == end: nothing is selected.
struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;
};

// How a platform's text box shows a text: what it takes for a line break.
struct BoxStyle {
    std::u16string_view lineBreak;
};

// The operations the model calls, on the controls named by their design Id. Every call comes
// from the model, on the thread that handed it the event; none may call back into the model
// except through the focus (Focus may deliver StepBoxEntered, see form.h).
class FormControls {
public:
    virtual ~FormControls() = default;

    // The whole text of a box as it stands: a text box's (mmoOkrypt, mmoKrypt) with each line
    // break as "\r\n" and every character the box holds as itself, the step box's edit line's
    // as it is.
    virtual std::u16string Text(Id box) = 0;
    // Replaces the whole text of a box with `shown`, the form it is to be shown in (already in
    // the box's BoxStyle). Throws std::bad_alloc, leaving the box as it was, when it cannot take
    // the text. For a text box this starts what EditedSinceSet asks about.
    virtual void SetText(Id box, std::u16string_view shown) = 0;
    // Whether anything but SetText has changed a text box since SetText last replaced its text:
    // typing, pasting, cutting, undo, a drop, a screen reader. A box whose edits have all been
    // undone may say false again, as it shows the text set.
    virtual bool EditedSinceSet(Id box) = 0;
    // A text box's selection as the user left it; the output box keeps it while the focus is on
    // a button.
    virtual Selection SelectionOf(Id box) = 0;
    // Selects the whole text of the step box's edit line.
    virtual void SelectAll(Id box) = 0;
    // Gives the focus to a control as a mouse press does.
    virtual void Focus(Id control) = 0;

    // Puts a text on the system clipboard as plain text.
    virtual void PutOnClipboard(std::u16string_view text) = 0;
    // Pastes the clipboard's text into a text box at its caret, over its selection, as the box's
    // own paste does; nothing when the clipboard holds no text, and then false. A clipboard that
    // answers later says true. May throw as SetText does.
    virtual bool PasteAtCaret(Id box) = 0;

    // The standard sound for a key the window refuses.
    virtual void Beep() = 0;
    // Closes the window, which ends the program.
    virtual void Close() = 0;
    // Tells a screen reader what a command did, wherever the focus is: nothing on the screen
    // says it where the user is. Nothing is shown.
    virtual void Announce(std::u16string_view message) = 0;
    // An error message box over the window; returns once the user has closed it.
    virtual void ShowError(std::u16string_view title, std::u16string_view message) = 0;

    // The step box's repeat timer: one shot, after `milliseconds`, delivered as
    // FormModel::RepeatTimerFired. Starting it again replaces the shot under way.
    virtual void StartRepeatTimer(int milliseconds) = 0;
    virtual void StopRepeatTimer() = 0;
};

} // namespace vridomat
