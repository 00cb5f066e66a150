// SPDX-License-Identifier: GPL-3.0-or-later
// The core's window rules as a WebAssembly module for the web page: the page keeps its texts in
// the module's memory as UTF-16 and calls these, so no rule is written again in JavaScript.
#include "messages.h"
#include "selection.h"
#include "step.h"
#include "window_design.h"
#include "window_text.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::u16string_view Units(const char16_t* text, std::size_t size) {
    return {text, size};
}

// The text last made for the page (a shown form or a clipboard text), kept until the page has
// read it from vridomat_made_units and let it go with vridomat_release_made.
std::u16string made;

} // namespace

extern "C" {

// `out` receives `size` units: the window's text converted by the step.
EMSCRIPTEN_KEEPALIVE void vridomat_shift(const char16_t* text, std::size_t size, std::int32_t step,
                                         char16_t* out) {
    vridomat::ShiftWindowText(Units(text, size), step, out);
}

// The lower box's form of a window's text ("\r\n" as "\n", controls as pictures, and the
// characters a browser draws as nothing as their codes); returns its length.
EMSCRIPTEN_KEEPALIVE std::size_t vridomat_shown_form(const char16_t* text, std::size_t size) {
    made = vridomat::ShownForm(Units(text, size), u"\n");
    return made.size();
}

// What the lower box's selection [shownStart, shownEnd) copies when it shows `text`; returns its
// length.
EMSCRIPTEN_KEEPALIVE std::size_t vridomat_clipboard_text(const char16_t* text, std::size_t size,
                                                         std::size_t shownStart,
                                                         std::size_t shownEnd) {
    made = vridomat::ClipboardTextOfSelection(Units(text, size), shownStart, shownEnd, u"\n");
    return made.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* vridomat_made_units() {
    return made.data();
}

EMSCRIPTEN_KEEPALIVE void vridomat_release_made() {
    made = std::u16string();
}

EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_read_step_box(const char16_t* text, std::size_t size) {
    return vridomat::ReadStepBox(Units(text, size), vridomat::kStepBox.minValue);
}

// Whether the step box's text holds a number at all, rather than reading as the smallest step
// for want of one: screen readers are told which.
EMSCRIPTEN_KEEPALIVE int vridomat_step_box_holds_number(const char16_t* text, std::size_t size) {
    std::string ascii;
    for (const char16_t unit : Units(text, size)) {
        if (unit > 0x7F) {
            return 0;
        }
        ascii += static_cast<char>(unit);
    }
    return vridomat::ReadStep(ascii).has_value() ? 1 : 0;
}

// A double carries every value a step box can step to (an int32 plus or minus one) exactly.
EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_clamp_step(double value) {
    return vridomat::ClampStep(static_cast<std::int64_t>(value), vridomat::kStepBox.minValue,
                               vridomat::kStepBox.maxValue);
}

EMSCRIPTEN_KEEPALIVE int vridomat_step_box_takes(std::uint32_t typed,
                                                 std::uint32_t decimalSeparator) {
    return vridomat::StepBoxTakes(typed, decimalSeparator) ? 1 : 0;
}

// The message for a text too large for the memory left: its length in UTF-16 units, with the
// units at `out` when it is not null.
EMSCRIPTEN_KEEPALIVE std::size_t vridomat_out_of_memory_message(char16_t* out) {
    const std::u16string_view message = vridomat::messages::kOutOfMemory;
    if (out != nullptr) {
        std::memcpy(out, message.data(), message.size() * sizeof(char16_t));
    }
    return message.size();
}

// The window's design, which the page is written from, for holding the page to it: how many
// controls, and of control `index` its name and caption (written to `out` when that is not null;
// the length is returned) and its place, size, font and turn in the Tab order, in the order
// left, top, width, height, bold, tab order.
EMSCRIPTEN_KEEPALIVE int vridomat_control_count() {
    return static_cast<int>(vridomat::design::kControls.size());
}

EMSCRIPTEN_KEEPALIVE std::size_t vridomat_control_name(int index, char* out) {
    const std::string_view name =
        vridomat::design::kControls.at(static_cast<std::size_t>(index)).name;
    if (out != nullptr) {
        std::memcpy(out, name.data(), name.size());
    }
    return name.size();
}

EMSCRIPTEN_KEEPALIVE std::size_t vridomat_control_caption(int index, char16_t* out) {
    const std::u16string_view caption =
        vridomat::design::kControls.at(static_cast<std::size_t>(index)).caption;
    if (out != nullptr) {
        std::memcpy(out, caption.data(), caption.size() * sizeof(char16_t));
    }
    return caption.size();
}

EMSCRIPTEN_KEEPALIVE int vridomat_control_setting(int index, int which) {
    const auto& c = vridomat::design::kControls.at(static_cast<std::size_t>(index));
    const int settings[] = {c.left, c.top, c.width, c.height, c.bold ? 1 : 0, c.tabOrder};
    return which >= 0 && which < 6 ? settings[which] : 0;
}

// The step box's fixed settings, in the order of this list: smallest and largest value, start
// value, the arrows' first repeat and their interval in milliseconds.
EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_step_box_setting(int which) {
    const auto& box = vridomat::kStepBox;
    const std::int32_t settings[] = {box.minValue, box.maxValue, box.startValue, box.repeatDelayMs,
                                     box.repeatIntervalMs};
    return which >= 0 && which < 5 ? settings[which] : 0;
}
}
