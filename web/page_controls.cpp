// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's controls from the window's design when the site is built, so that the page
// holds them as designed from its first paint: `page_controls html` gives the controls' markup in
// their Tab order, each box after its label; `page_controls css` the window's size and each
// control's place, size and font, which the desktop layout in style.css uses.
#include "step.h"
#include "window_design.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using vridomat::design::Control;
using vridomat::design::kControls;
using vridomat::design::Kind;

// A caption's characters in UTF-8, made safe to stand in markup.
std::string Markup(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        switch (c) {
        case u'&':
            out += "&amp;";
            break;
        case u'<':
            out += "&lt;";
            break;
        case u'>':
            out += "&gt;";
            break;
        case u'"':
            out += "&quot;";
            break;
        default:
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

std::string Name(const Control& control) {
    return std::string(control.name);
}

// A button's caption with its accelerator letter underlined, as the windows draw it.
std::string ButtonCaption(std::u16string_view caption) {
    const auto mark = caption.find(u'&');
    if (mark == std::u16string_view::npos || mark + 1 >= caption.size()) {
        return Markup(caption);
    }
    return Markup(caption.substr(0, mark)) + "<u>" + Markup(caption.substr(mark + 1, 1)) + "</u>" +
           Markup(caption.substr(mark + 2));
}

// The key that presses a button, as screen readers are told it: Alt with the letter in capitals.
std::string KeyShortcut(std::u16string_view caption) {
    const char16_t letter = vridomat::design::AcceleratorOf(caption);
    const bool small =
        (letter >= u'a' && letter <= u'z') || letter == u'å' || letter == u'ä' || letter == u'ö';
    const char16_t capital = small ? static_cast<char16_t>(letter - 0x20) : letter;
    return "Alt+" + Markup(std::u16string_view(&capital, 1));
}

// The label that names a box: the one whose text is the box's caption.
const Control* LabelOf(const Control& box) {
    for (const Control& control : kControls) {
        if (control.kind == Kind::Label && control.caption == box.caption) {
            return &control;
        }
    }
    return nullptr;
}

std::string LabelMarkup(const Control& box) {
    const Control* label = LabelOf(box);
    if (label == nullptr) {
        return {};
    }
    return "    <label id=\"" + Name(*label) + "\" for=\"" + Name(box) + "\">" +
           Markup(label->caption) + "</label>\n";
}

std::string ControlMarkup(const Control& control) {
    const std::string id = Name(control);
    const std::string readOnly = control.readOnly ? " readonly" : "";
    switch (control.kind) {
    case Kind::Memo:
        // A phone's keyboard would capitalise and correct a scrambled text as if it were words.
        return LabelMarkup(control) + "    <textarea id=\"" + id + "\"" + readOnly +
               " spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\""
               " autocorrect=\"off\"></textarea>\n";
    case Kind::Button:
        // Enabled once the page has its core.
        return "    <button id=\"" + id + "\" type=\"button\" aria-keyshortcuts=\"" +
               KeyShortcut(control.caption) + "\" disabled>" + ButtonCaption(control.caption) +
               "</button>\n";
    case Kind::StepBox: {
        // Read-only, and its arrows disabled, until the page has its core: a step typed before
        // then could not be checked. A phone's keyboard for numbers may have no minus sign, so
        // the box asks for the ordinary one, which has the digits and the minus a tap away.
        const auto& box = vridomat::kStepBox;
        const std::string start = std::to_string(box.startValue);
        return LabelMarkup(control) + "    <div class=\"spin\">\n      <input id=\"" + id +
               "\" type=\"text\" role=\"spinbutton\" autocomplete=\"off\"\n"
               "             spellcheck=\"false\" value=\"" +
               start + "\" aria-valuemin=\"" + std::to_string(box.minValue) +
               "\" aria-valuemax=\"" + std::to_string(box.maxValue) + "\" aria-valuenow=\"" +
               start +
               "\" readonly>\n"
               "      <button id=\"up\" class=\"arrow\" type=\"button\" tabindex=\"-1\" "
               "aria-label=\"Öka\" disabled aria-controls=\"" +
               id +
               "\">▲</button>\n"
               "      <button id=\"down\" class=\"arrow\" type=\"button\" tabindex=\"-1\" "
               "aria-label=\"Minska\" disabled aria-controls=\"" +
               id + "\">▼</button>\n    </div>\n";
    }
    case Kind::Label:
        break;
    }
    return {};
}

// The controls that take the focus, in their turn: the page's order is its Tab order.
std::string Html() {
    std::string out;
    for (int turn = 0;; ++turn) {
        const Control* next = nullptr;
        for (const Control& control : kControls) {
            if (control.tabOrder == turn) {
                next = &control;
            }
        }
        if (next == nullptr) {
            return out;
        }
        out += ControlMarkup(*next);
    }
}

// The window's size and each control's place as custom properties that the desktop layout reads;
// the step box's place is that of the box around its edit line.
std::string Css() {
    using namespace vridomat::design;
    std::string out = "/* The window's design, written when the site is built. */\n:root {\n"
                      "  --client-width: " +
                      std::to_string(kClientWidth) +
                      "px;\n  --client-height: " + std::to_string(kClientHeight) +
                      "px;\n  --arrow-width: " + std::to_string(kArrowWidth) + "px;\n}\n";
    for (const Control& control : kControls) {
        const std::string selector = control.kind == Kind::StepBox ? ".spin" : "#" + Name(control);
        out += selector + " {\n  --left: " + std::to_string(control.left) +
               "px;\n  --top: " + std::to_string(control.top) +
               "px;\n  --width: " + std::to_string(control.width) +
               "px;\n  --height: " + std::to_string(control.height) +
               "px;\n  font-weight: " + (control.bold ? "bold" : "normal") + ";\n}\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc == 2 ? argv[1] : "";
    if (what != "html" && what != "css") {
        std::fputs("usage: page_controls html|css\n", stderr);
        return 2;
    }
    const std::string out = what == "html" ? Html() : Css();
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
