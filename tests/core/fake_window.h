// SPDX-License-Identifier: GPL-3.0-or-later
// A window of fake controls for the form model: it does what a toolkit's edit boxes do natively
// (typing, focus moves) as simply as a box can, and writes every call the model makes into a log
// that a test compares with the literal text of what must happen.
#pragma once

#include "form.h"
#include "reference_utf8.h"

#include <cstddef>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vridomat::test {

// Text boxes that take "\n" for a line break, as Qt's do.
inline constexpr BoxStyle kFakeStyle{u"\n"};

using reference::Utf8;

inline Id IdNamed(std::string_view name) {
    for (const design::Control& control : design::kControls) {
        if (control.name == name) {
            return control.id;
        }
    }
    throw std::invalid_argument("no control named " + std::string(name));
}

inline std::string NameOf(Id id) {
    return std::string(design::ControlOf(id).name);
}

class FakeWindow : public FormControls {
public:
    struct Box {
        std::u16string shown;
        bool edited = false;
        Selection selection;
        bool allSelected = false;
    };

    FakeWindow() {
        boxes_[Id::mmoOkrypt] = {};
        boxes_[Id::mmoKrypt] = {};
        boxes_[Id::SpinEdit1] = Box{std::u16string(1, u'1'), false, {}, false};
    }

    void Attach(FormModel& model) { model_ = &model; }

    // What the model called, in order, each call as "what=detail", separated by " | ".
    std::string log;
    std::optional<std::u16string> clipboard;
    Id focus = Id::mmoOkrypt;
    // The longest text a box takes; a longer one is refused as memory running out would.
    std::size_t room = std::u16string::npos;
    // A paste that fails with a message of its own; a clipboard without a text.
    bool pasteFails = false;
    bool clipboardHoldsText = true;
    // What a screen reader was told, in order, separated by " | ".
    std::string said;
    bool timerRunning = false;

    Box& BoxOf(Id id) { return boxes_.at(id); }

    // The user's side: the focus moved by the keyboard or the mouse, as the toolkit reports it.
    void MoveFocus(Id to, bool byKeyboard) {
        if (to == focus) {
            return;
        }
        const Id from = focus;
        focus = to;
        if (from == Id::SpinEdit1) {
            model_->StepBoxLeft(true);
        }
        if (to == Id::SpinEdit1) {
            model_->StepBoxEntered(byKeyboard);
        }
    }

    // A key the model passes back goes on to the focused box, as typing into it.
    void Native(const KeyPress& key) {
        if (design::ControlOf(focus).kind == design::Kind::Button && key.text == u" " && !key.alt &&
            !key.ctrl) {
            model_->Press(focus); // a toolkit's button presses itself on Space
            return;
        }
        auto found = boxes_.find(focus);
        if (found == boxes_.end() || focus == Id::mmoKrypt || key.alt || key.ctrl) {
            return; // a button, the read-only box, a toolkit's shortcut
        }
        Box& box = found->second;
        if (key.key != Key::Enter && key.key != Key::Other) {
            return;
        }
        const std::u16string_view text = key.key == Key::Enter ? u"\n" : key.text;
        if (box.allSelected) {
            box.shown.clear();
            box.allSelected = false;
        }
        if (text == u"\b") {
            if (!box.shown.empty()) {
                box.shown.pop_back();
            }
        } else {
            box.shown += text;
        }
        box.edited = true;
    }

    std::u16string Text(Id box) override {
        std::u16string text;
        for (const char16_t c : boxes_.at(box).shown) {
            if (c == u'\n' && box != Id::SpinEdit1) {
                text += u'\r';
            }
            text += c;
        }
        return text;
    }

    void SetText(Id box, std::u16string_view shown) override {
        if (shown.size() > room) {
            throw std::bad_alloc();
        }
        Entry(NameOf(box) + "=" + Utf8(shown));
        boxes_.at(box) = Box{std::u16string(shown), false, {}, false};
    }

    bool EditedSinceSet(Id box) override { return boxes_.at(box).edited; }
    Selection SelectionOf(Id box) override { return boxes_.at(box).selection; }

    void SelectAll(Id box) override {
        Entry("select all " + NameOf(box));
        boxes_.at(box).allSelected = true;
    }

    void Focus(Id control) override {
        Entry("focus " + NameOf(control));
        MoveFocus(control, false);
    }

    void PutOnClipboard(std::u16string_view text) override {
        Entry("clipboard=" + Utf8(text));
        clipboard = std::u16string(text);
    }

    bool PasteAtCaret(Id box) override {
        if (pasteFails) {
            throw std::runtime_error("Urklippet är upptaget");
        }
        if (!clipboardHoldsText) {
            return false;
        }
        Entry("paste " + NameOf(box));
        // At the end of the box's text, where the caret stands after typing.
        if (clipboard) {
            boxes_.at(box).shown += PastedForm(*clipboard);
            boxes_.at(box).edited = true;
        }
        return true;
    }

    void Announce(std::u16string_view message) override {
        said += (said.empty() ? "" : " | ") + Utf8(message);
    }

    void Beep() override { Entry("beep"); }
    void Close() override { Entry("close"); }

    void ShowError(std::u16string_view title, std::u16string_view message) override {
        Entry("error " + Utf8(title) + ": " + Utf8(message));
    }

    void StartRepeatTimer(int milliseconds) override {
        Entry("timer " + std::to_string(milliseconds));
        timerRunning = true;
    }

    void StopRepeatTimer() override {
        Entry("stop");
        timerRunning = false;
    }

    void Entry(const std::string& what) { log += (log.empty() ? "" : " | ") + what; }

private:
    std::map<Id, Box> boxes_;
    FormModel* model_ = nullptr;
};

} // namespace vridomat::test
