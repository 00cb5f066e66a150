// SPDX-License-Identifier: GPL-3.0-or-later
// The window as designed, once for every front-end: its title, place and size, its font, and
// each control's place, caption, font and turn in the Tab order, in pixels at 96 dpi. The
// Windows program builds its window from this table, the web page's controls are written from it
// when the page is built, and the Qt form is checked against it by its tests.
#pragma once

#include <array>
#include <string_view>

namespace vridomat::design {

enum class Kind { Label, Memo, Button, StepBox };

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
    {"mmoOkrypt", Kind::Memo, 16, 24, 313, 57, u"Text som skall ändras", false, 0, false},
    {"mmoKrypt", Kind::Memo, 16, 112, 313, 57, u"Ändrad text", false, 1, true},
    {"cmdErase", Kind::Button, 232, 192, 97, 25, u"&Töm textrutor", true, 2, false},
    {"cmdKonvertera", Kind::Button, 16, 192, 73, 25, u"&Konvertera", true, 3, false},
    {"cmdAvsluta", Kind::Button, 344, 192, 65, 25, u"&Avsluta", true, 4, false},
    {"lblOkrypt", Kind::Label, 24, 8, 124, 13, u"Text som skall ändras", true, -1, false},
    {"lblKrypt", Kind::Label, 24, 96, 66, 13, u"Ändrad text", true, -1, false},
    {"SpinEdit1", Kind::StepBox, 168, 192, 41, 22, u"Antal steg", false, 5, false},
    {"lblSteg", Kind::Label, 106, 198, 47, 13, u"Antal steg", false, -1, false},
    {"cmdKopiera", Kind::Button, 344, 128, 67, 25, u"K&opiera", true, 6, false},
    {"cmdKlistrain", Kind::Button, 344, 40, 65, 25, u"Kl&istra in", true, 7, false},
}};

// The letter after '&' in a caption, in lower case (ASCII and å, ä, ö), or 0 without one.
constexpr char16_t AcceleratorOf(std::u16string_view caption) {
    const auto mark = caption.find(u'&');
    if (mark == std::u16string_view::npos || mark + 1 >= caption.size()) {
        return 0;
    }
    const char16_t letter = caption[mark + 1];
    const bool upper =
        (letter >= u'A' && letter <= u'Z') || letter == u'Å' || letter == u'Ä' || letter == u'Ö';
    return upper ? static_cast<char16_t>(letter + 0x20) : letter;
}

} // namespace vridomat::design
