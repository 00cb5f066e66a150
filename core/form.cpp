// SPDX-License-Identifier: GPL-3.0-or-later
// The five commands, the keys carried out, and the text boxes' held texts.
#include "form.h"

#include "messages.h"
#include "selection.h"
#include "step.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vridomat {

namespace {

// An exception's message as UTF-16: the program's own are UTF-8. A byte that is no part of a
// UTF-8 character becomes U+FFFD.
std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                           : lead >= 0xE0                ? 3
                           : lead >= 0xC2                ? 2
                                                         : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // The length is tested before the loop, so a character cut by the end of the text is
        // refused without reading past it.
        bool whole = length > 0 && i + length <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest value for each length rules out overlong forms: E0 80 AF decodes to 0x2F,
        // below 0x800, and is refused. Two-byte characters need no such test, as their leads start
        // at C2.
        whole = whole && (length < 3 || c >= (length == 3 ? 0x800u : 0x10000u)) &&
                !(c >= 0xD800 && c < 0xE000) && c < 0x110000;
        if (!whole) {
            out.push_back(u'\uFFFD');
            // Only the lead is skipped, so the bytes after it are tried again as starts of their
            // own.
            ++i;
            continue;
        }
        // Past U+FFFF a character takes two UTF-16 units: U+1F600 leaves 0xF600 after the
        // subtraction, which gives D83D and DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace

FormModel::FormModel(FormControls& controls, BoxStyle style)
    : controls_(controls), style_(style), stepBox_(controls) {}

template <typename Command> void FormModel::Run(Command&& command) {
    // A throw skips the rest of the command, its announcement included, so success is announced
    // only when each step before it has returned.
    try {
        command();
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
    // A box's own text, read for the command, may be megabytes that nothing needs now.
    fetched_ = std::u16string();
}

void FormModel::ReportFailure(const std::exception& error) {
    // The standard library's messages are English; the one a user meets, memory, is in Swedish.
    const std::u16string message = dynamic_cast<const std::bad_alloc*>(&error) != nullptr
                                       ? std::u16string(messages::kOutOfMemory)
                                       : FromUtf8(error.what());
    controls_.ShowError(design::kTitle, message);
}

void FormModel::cmdEraseClick() {
    Run([this] {
        SetTextOf(Id::mmoOkrypt, {});
        SetTextOf(Id::mmoKrypt, {});
        controls_.Announce(messages::kErased);
    });
}

void FormModel::cmdAvslutaClick() {
    controls_.Close();
}

void FormModel::cmdKopieraClick() {
    Run([this] {
        // An empty selection gives no value, and the clipboard then keeps what it had.
        const auto copied = CopiedText(Id::mmoKrypt);
        if (copied) {
            controls_.PutOnClipboard(*copied);
        }
        controls_.Announce(copied ? messages::kCopied : messages::kNothingToCopy);
    });
}

void FormModel::cmdKonverteraClick() {
    Run([this] {
        // The whole result is made before the output box is touched, so a failure leaves it.
        const std::u16string_view source = TextOf(Id::mmoOkrypt);
        // The shift writes through a bare pointer, one unit for each unit of the source, so the
        // result needs its full size beforehand.
        std::u16string result(source.size(), u'\0');
        ShiftWindowText(source, stepBox_.Value(), result.data());
        // `source` may be a view of `fetched_`, which SetTextOf can overwrite when it reads the
        // output box, so `source` must not be used from here on.
        SetTextOf(Id::mmoKrypt, std::move(result));
        controls_.Announce(messages::kConverted);
    });
}

void FormModel::cmdKlistrainClick() {
    Run([this] {
        controls_.Announce(controls_.PasteAtCaret(Id::mmoOkrypt) ? messages::kPasted
                                                                 : messages::kNothingToPaste);
    });
}

void FormModel::Press(Id button) {
    switch (button) {
    case Id::cmdErase:
        cmdEraseClick();
        break;
    case Id::cmdKonvertera:
        cmdKonverteraClick();
        break;
    case Id::cmdAvsluta:
        cmdAvslutaClick();
        break;
    case Id::cmdKopiera:
        cmdKopieraClick();
        break;
    case Id::cmdKlistrain:
        cmdKlistrainClick();
        break;
    default:
        break;
    }
}

// Only Pass hands the key back to the control; a refused or swallowed key also counts as dealt
// with, so that the front-end drops it.
bool FormModel::KeyPressed(Id focused, const KeyPress& key) {
    const KeyAction action = RouteKey(focused, key);
    switch (action.kind) {
    case KeyAction::Pass:
        return false;
    case KeyAction::Press:
        Press(action.button);
        break;
    case KeyAction::StepUp:
    case KeyAction::StepDown:
        stepBox_.StepBy(action.kind == KeyAction::StepUp ? +1 : -1);
        break;
    case KeyAction::Refuse:
        controls_.Beep();
        break;
    case KeyAction::Swallow:
        break;
    }
    return true;
}

void FormModel::SetStepValue(std::int64_t value) {
    // The clamp takes the full 64-bit value, so nothing is cut off by narrowing before the range
    // is applied. The digits are ASCII, which lets the next lines widen them char by char.
    const std::int32_t clamped = ClampStep(value, kStepBox.minValue, kStepBox.maxValue);
    const std::string digits = std::to_string(clamped);
    controls_.SetText(Id::SpinEdit1, std::u16string(digits.begin(), digits.end()));
}

std::optional<std::u16string>& FormModel::HeldOf(Id box) {
    // Any box but the input box gets the output box's slot, so callers must pass one of the two
    // text boxes.
    return held_[box == Id::mmoOkrypt ? 0 : 1];
}

std::u16string_view FormModel::TextOf(Id box) {
    // Edited, the box's own text is the text; undone back to the text set, it is that again.
    if (const std::optional<std::u16string>& held = HeldOf(box);
        held && !controls_.EditedSinceSet(box)) {
        return *held;
    }
    // Both boxes share this one buffer: reading the second replaces the text that a view of the
    // first points to, and Run empties it when the command ends.
    fetched_ = controls_.Text(box);
    FromBoxText(fetched_);
    return fetched_;
}

void FormModel::SetTextOf(Id box, std::u16string text) {
    // This comparison may refill `fetched_`, which is why the new text comes in as a string of its
    // own and not as a view.
    if (text == TextOf(box)) {
        return;
    }
    // The box is set before the text is held: if building the shown form or setting the box
    // throws, the held text is still the earlier one. The move that follows allocates nothing.
    controls_.SetText(box, ShownForm(text, style_.lineBreak));
    HeldOf(box) = std::move(text);
}

std::optional<std::u16string> FormModel::CopiedText(Id box) {
    const Selection selection = controls_.SelectionOf(box);
    if (selection.start == selection.end) {
        return std::nullopt;
    }
    // The start may lie after the end, so the two are put in order here: a selection from 9 to 4
    // is copied as 4 to 9.
    return ClipboardTextOfSelection(TextOf(box), std::min(selection.start, selection.end),
                                    std::max(selection.start, selection.end), style_.lineBreak);
}

} // namespace vridomat
