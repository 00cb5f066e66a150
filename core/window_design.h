// SPDX-License-Identifier: GPL-3.0-or-later
// The window as designed, once for every front-end: its title, place and size, its font, and
// each control's identity, place, caption, font, turn in the Tab order and the box a label names,
// in pixels at 96 dpi. Every front-end builds its window from this table: the Linux and Windows
// programs in code at start, the web page's controls when the page is built.
#pragma once

#include <array>
#include <string_view>

namespace vridomat::design {

enum class Kind { Label, Memo, Button, StepBox };

// Each control's identity: the form model names controls by it, and the Windows program uses it
// as the control's id among its window's children. `None` is no control.
enum class Id : int {
    None = 0,
    mmoOkrypt = 101,
    mmoKrypt,
    cmdErase,
    cmdKonvertera,
    cmdAvsluta,
    SpinEdit1,
    cmdKopiera,
    cmdKlistrain,
    lblOkrypt,
    lblKrypt,
    lblSteg,
};

struct Control {
    std::string_view name;
    Kind kind;
    int left;
    int top;
    int width; // a label's is that of its designed text: labels size themselves to their text
    int height;
    // A button's caption has '&' before its accelerator letter; a box's is its label's text.
    std::u16string_view caption;
    bool bold;     // the window's bold font, or the regular one of the same family and size
    int tabOrder;  // -1 for a label, which takes no focus
    bool readOnly; // a box whose text the user reads and copies but cannot change
    Id id;
    Id names; // the box a label names, for screen readers and for the order controls are made in
};

inline constexpr std::u16string_view kTitle = u"Vridomat";
inline constexpr int kLeft = 192;
inline constexpr int kTop = 106;
inline constexpr int kClientWidth = 425;
inline constexpr int kClientHeight = 235;
inline constexpr std::string_view kFontFamily = "MS Sans Serif";
inline constexpr int kFontPoints = 8;
// The step box's arrow buttons stand in a column this wide at its right edge.
inline constexpr int kArrowWidth = 15;

// In the order of their declaration in the design.
inline constexpr std::array<Control, 11> kControls = {{
    {"mmoOkrypt", Kind::Memo, 16, 24, 313, 57, u"Text som skall ändras", false, 0, false,
     Id::mmoOkrypt, Id::None},
    {"mmoKrypt", Kind::Memo, 16, 112, 313, 57, u"Ändrad text", false, 1, true, Id::mmoKrypt,
     Id::None},
    {"cmdErase", Kind::Button, 232, 192, 97, 25, u"&Töm textrutor", true, 2, false, Id::cmdErase,
     Id::None},
    {"cmdKonvertera", Kind::Button, 16, 192, 73, 25, u"&Konvertera", true, 3, false,
     Id::cmdKonvertera, Id::None},
    {"cmdAvsluta", Kind::Button, 344, 192, 65, 25, u"&Avsluta", true, 4, false, Id::cmdAvsluta,
     Id::None},
    {"lblOkrypt", Kind::Label, 24, 8, 124, 13, u"Text som skall ändras", true, -1, false,
     Id::lblOkrypt, Id::mmoOkrypt},
    {"lblKrypt", Kind::Label, 24, 96, 66, 13, u"Ändrad text", true, -1, false, Id::lblKrypt,
     Id::mmoKrypt},
    {"SpinEdit1", Kind::StepBox, 168, 192, 41, 22, u"Antal steg", false, 5, false, Id::SpinEdit1,
     Id::None},
    {"lblSteg", Kind::Label, 106, 198, 47, 13, u"Antal steg", false, -1, false, Id::lblSteg,
     Id::SpinEdit1},
    {"cmdKopiera", Kind::Button, 344, 128, 67, 25, u"K&opiera", true, 6, false, Id::cmdKopiera,
     Id::None},
    {"cmdKlistrain", Kind::Button, 344, 40, 65, 25, u"Kl&istra in", true, 7, false,
     Id::cmdKlistrain, Id::None},
}};

// The control of an identity; every Id but None has one.
constexpr const Control& ControlOf(Id id) {
    for (const Control& control : kControls) {
        if (control.id == id) {
            return control;
        }
    }
    return kControls.front(); // not reached for an Id of the table
}

// The label that names a box, or None for a control no label names.
constexpr Id LabelOf(Id box) {
    for (const Control& control : kControls) {
        if (control.kind == Kind::Label && control.names == box) {
            return control.id;
        }
    }
    return Id::None;
}

// A letter in lower case, as accelerators are compared: ASCII and å, ä, ö; any other character
// as it is.
constexpr char32_t LowerLetter(char32_t letter) {
    const bool upper =
        (letter >= U'A' && letter <= U'Z') || letter == U'Å' || letter == U'Ä' || letter == U'Ö';
    return upper ? letter + 0x20 : letter;
}

// The letter after '&' in a caption, in lower case (ASCII and å, ä, ö), or 0 without one.
constexpr char16_t AcceleratorOf(std::u16string_view caption) {
    const auto mark = caption.find(u'&');
    if (mark == std::u16string_view::npos || mark + 1 >= caption.size()) {
        return 0;
    }
    return static_cast<char16_t>(LowerLetter(caption[mark + 1]));
}

// The button whose caption carries `letter` (in either case) as its accelerator, or None.
constexpr Id ButtonOfAccelerator(char32_t letter) {
    for (const Control& control : kControls) {
        if (control.kind == Kind::Button && AcceleratorOf(control.caption) == LowerLetter(letter) &&
            letter != 0) {
            return control.id;
        }
    }
    return Id::None;
}

} // namespace vridomat::design
