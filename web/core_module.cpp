// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's front-end of the form model, in WebAssembly: the page's controls as the model's
// FormControls, each operation a call of the page's binding (window.js, handed to the module as
// Module.page), and the model's calls exported for the page's events. Texts cross as the UTF-16
// units they are made of, in the module's memory; no rule is written again in JavaScript.
#include "form.h"
#include "key_routing.h"
#include "messages.h"
#include "step.h"
#include "window_design.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

// The page's side of each operation. A text from the page comes in memory the page took with
// malloc, which the caller frees; a text to the page is read from the module's memory at once.
// clang-format off
EM_JS(char16_t*, page_text, (int box, std::size_t* length), {
    const text = Module.page.text(box);
    HEAPU32[length >> 2] = text.length;
    return Module.page.intoMemory(text);
});
EM_JS(int, page_set_text, (int box, const char16_t* text, std::size_t length), {
    return Module.page.setText(box, Module.page.units(text, length)) ? 1 : 0;
});
EM_JS(int, page_edited_since_set, (int box), { return Module.page.editedSinceSet(box) ? 1 : 0; });
EM_JS(void, page_selection_of, (int box, std::size_t* range), {
    const [start, end] = Module.page.selectionOf(box);
    HEAPU32[range >> 2] = start;
    HEAPU32[(range >> 2) + 1] = end;
});
EM_JS(void, page_select_all, (int box), { Module.page.selectAll(box); });
EM_JS(void, page_focus, (int control), { Module.page.focus(control); });
EM_JS(void, page_put_on_clipboard, (const char16_t* text, std::size_t length), {
    Module.page.putOnClipboard(Module.page.units(text, length));
});
EM_JS(void, page_paste_at_caret, (int box), { Module.page.pasteAtCaret(box); });
EM_JS(void, page_announce, (const char16_t* message, std::size_t length), {
    Module.page.announce(Module.page.units(message, length));
});
EM_JS(void, page_beep, (), { Module.page.beep(); });
EM_JS(void, page_close, (), { Module.page.close(); });
EM_JS(void, page_show_error, (const char16_t* message, std::size_t length), {
    Module.page.showError(Module.page.units(message, length));
});
EM_JS(void, page_start_repeat_timer, (int milliseconds), {
    Module.page.startRepeatTimer(milliseconds);
});
EM_JS(void, page_stop_repeat_timer, (), { Module.page.stopRepeatTimer(); });
// clang-format on

namespace {

using vridomat::design::Id;

class PageControls final : public vridomat::FormControls {
public:
    std::u16string Text(Id box) override {
        std::size_t length = 0;
        const std::unique_ptr<char16_t, decltype(&std::free)> units(
            page_text(static_cast<int>(box), &length), &std::free);
        if (!units) {
            throw std::bad_alloc();
        }
        return {units.get(), length};
    }
    void SetText(Id box, std::u16string_view shown) override {
        if (page_set_text(static_cast<int>(box), shown.data(), shown.size()) == 0) {
            throw std::bad_alloc();
        }
    }
    bool EditedSinceSet(Id box) override {
        return page_edited_since_set(static_cast<int>(box)) != 0;
    }
    vridomat::Selection SelectionOf(Id box) override {
        std::size_t range[2] = {0, 0};
        page_selection_of(static_cast<int>(box), range);
        return {range[0], range[1]};
    }
    void SelectAll(Id box) override { page_select_all(static_cast<int>(box)); }
    void Focus(Id control) override { page_focus(static_cast<int>(control)); }
    void PutOnClipboard(std::u16string_view text) override {
        page_put_on_clipboard(text.data(), text.size());
    }
    // The browser's clipboard answers later: what the paste did is said once it has.
    bool PasteAtCaret(Id box) override {
        pasting_ = true;
        page_paste_at_caret(static_cast<int>(box));
        return true;
    }
    void Announce(std::u16string_view message) override {
        if (pasting_ && message == vridomat::messages::kPasted) {
            return;
        }
        page_announce(message.data(), message.size());
    }
    // The paste asked for has ended: refused by the browser (which the page says in words of
    // its own), with no text on the clipboard, or pasted.
    void PasteEnded(int how) {
        pasting_ = false;
        if (how != 0) {
            Announce(how == 1 ? vridomat::messages::kNothingToPaste : vridomat::messages::kPasted);
        }
    }
    void Beep() override { page_beep(); }
    void Close() override { page_close(); }
    void ShowError(std::u16string_view, std::u16string_view message) override {
        // The page has no message boxes: the message stands in its status line.
        page_show_error(message.data(), message.size());
    }
    void StartRepeatTimer(int milliseconds) override { page_start_repeat_timer(milliseconds); }
    void StopRepeatTimer() override { page_stop_repeat_timer(); }

private:
    bool pasting_ = false;
};

PageControls controls;
// The page's text boxes take "\n" for a line break and draw some characters as nothing, which
// they show as their codes.
std::optional<vridomat::FormModel> model;

vridomat::FormModel& Model() {
    if (!model) {
        model.emplace(controls, vridomat::BoxStyle{u"\n"});
    }
    return *model;
}

Id IdOf(int id) {
    return static_cast<Id>(id);
}

// A key press as the page passes it: `key` a vridomat::Key, `text` what it types.
vridomat::KeyPress KeyPressOf(int key, const char16_t* text, std::size_t length, int alt, int ctrl,
                              std::uint32_t decimalSeparator) {
    return {static_cast<vridomat::Key>(key), {text, length}, alt != 0, ctrl != 0, decimalSeparator};
}

// The text last made for the page (what a copy takes), kept until the page has read it from
// vridomat_made_units and let it go with vridomat_release_made.
std::u16string made;

} // namespace

extern "C" {

// The model's calls for the page's events; see form.h.
EMSCRIPTEN_KEEPALIVE void vridomat_press(int button) {
    Model().Press(IdOf(button));
}

// A key pressed while `focused` has the focus: `key` is a vridomat::Key, `text` what it types
// (with Alt, the letter on the key). Returns 1 when the model has dealt with it.
EMSCRIPTEN_KEEPALIVE int vridomat_key_pressed(int focused, int key, const char16_t* text,
                                              std::size_t length, int alt, int ctrl,
                                              std::uint32_t decimalSeparator) {
    return Model().KeyPressed(IdOf(focused),
                              KeyPressOf(key, text, length, alt, ctrl, decimalSeparator))
               ? 1
               : 0;
}

// The button that key would press, or 0 (Id::None): the page shows its busy sign before a long
// conversion.
EMSCRIPTEN_KEEPALIVE int vridomat_button_of_key(int focused, int key, const char16_t* text,
                                                std::size_t length, int alt, int ctrl,
                                                std::uint32_t decimalSeparator) {
    const vridomat::KeyAction action = vridomat::RouteKey(
        IdOf(focused), KeyPressOf(key, text, length, alt, ctrl, decimalSeparator));
    return action.kind == vridomat::KeyAction::Press ? static_cast<int>(action.button) : 0;
}

EMSCRIPTEN_KEEPALIVE void vridomat_step_box_entered(int byKeyboard) {
    Model().StepBoxEntered(byKeyboard != 0);
}
EMSCRIPTEN_KEEPALIVE void vridomat_step_box_left(int toAnotherControl) {
    Model().StepBoxLeft(toAnotherControl != 0);
}
EMSCRIPTEN_KEEPALIVE void vridomat_arrow_pressed(int direction, int primaryButton) {
    Model().ArrowPressed(direction, primaryButton != 0 ? vridomat::MouseButton::Primary
                                                       : vridomat::MouseButton::Other);
}
EMSCRIPTEN_KEEPALIVE void vridomat_arrow_pointer_on(int on) {
    Model().ArrowPointerOn(on != 0);
}
EMSCRIPTEN_KEEPALIVE void vridomat_arrow_released(int overTheArrow) {
    Model().ArrowReleased(overTheArrow != 0);
}
EMSCRIPTEN_KEEPALIVE void vridomat_arrow_cancelled() {
    Model().ArrowCancelled();
}
EMSCRIPTEN_KEEPALIVE void vridomat_arrow_invoked(int direction) {
    Model().ArrowInvoked(direction);
}
EMSCRIPTEN_KEEPALIVE void vridomat_repeat_timer_fired() {
    Model().RepeatTimerFired();
}
EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_step_value() {
    return Model().StepValue();
}
EMSCRIPTEN_KEEPALIVE void vridomat_set_step_value(double value) {
    // A double carries every step a screen reader may ask for exactly.
    Model().SetStepValue(static_cast<std::int64_t>(value));
}

// The paste a command asked for has ended: 0 refused by the browser, 1 with no text on the
// clipboard, 2 pasted.
EMSCRIPTEN_KEEPALIVE void vridomat_paste_ended(int how) {
    controls.PasteEnded(how);
}

// What copying a text box's selection takes (Ctrl+C, the menu, a drag, a middle-click): its
// length, with the units at vridomat_made_units; -1 when nothing is selected.
EMSCRIPTEN_KEEPALIVE int vridomat_copied_text(int box) {
    auto copied = Model().CopiedText(IdOf(box));
    if (!copied) {
        return -1;
    }
    made = std::move(*copied);
    return static_cast<int>(made.size());
}
EMSCRIPTEN_KEEPALIVE const char16_t* vridomat_made_units() {
    return made.data();
}
EMSCRIPTEN_KEEPALIVE void vridomat_release_made() {
    made = std::u16string();
}

// Whether the step box's text holds a number at all, rather than reading as the smallest step
// for want of one, and the step brought into range: screen readers are told which.
EMSCRIPTEN_KEEPALIVE int vridomat_step_box_holds_number(const char16_t* text, std::size_t size) {
    std::string ascii;
    for (const char16_t unit : std::u16string_view(text, size)) {
        if (unit > 0x7F) {
            return 0;
        }
        ascii += static_cast<char>(unit);
    }
    return vridomat::ReadStep(ascii).has_value() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_clamp_step(double value) {
    return vridomat::ClampStep(static_cast<std::int64_t>(value), vridomat::kStepBox.minValue,
                               vridomat::kStepBox.maxValue);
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
// the length is returned), its id, and its place, size, font and turn in the Tab order, in the
// order left, top, width, height, bold, tab order, id.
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
    const int settings[] = {
        c.left, c.top, c.width, c.height, c.bold ? 1 : 0, c.tabOrder, static_cast<int>(c.id)};
    return which >= 0 && which < 7 ? settings[which] : 0;
}

// The step box's fixed settings, in the order of this list: smallest and largest value, start
// value.
EMSCRIPTEN_KEEPALIVE std::int32_t vridomat_step_box_setting(int which) {
    const auto& box = vridomat::kStepBox;
    const std::int32_t settings[] = {box.minValue, box.maxValue, box.startValue};
    return which >= 0 && which < 3 ? settings[which] : 0;
}

// The shift alone over a window's text, for the benchmark: `out` receives `size` units.
EMSCRIPTEN_KEEPALIVE void vridomat_shift(const char16_t* text, std::size_t size, std::int32_t step,
                                         char16_t* out) {
    vridomat::ShiftWindowText({text, size}, step, out);
}
}
