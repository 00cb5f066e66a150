// SPDX-License-Identifier: GPL-3.0-or-later
// A box's selection as the text that goes to the clipboard: from the places the box shows to the
// characters of the window's text, and on to the clipboard's form.
#pragma once

#include "window_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vridomat {

// What a box's selection [shownStart, shownEnd) copies, where the box shows
// ShownForm(text, lineBreak) and the places count the UTF-16 units it shows. A place inside what
// a character is shown as (an unseen character's code, a two-unit line break) counts as before
// the character at the start and as after it at the end, so that the selection takes every
// character it touches; it is widened to whole characters (ToWholeCharacters). The copy has each
// "\r\n" pair as `lineBreak`, the line break the box itself copies, a lone "\n" as itself, and is
// in the clipboard's form (ToClipboardForm). Places past the shown text count as its end.
std::u16string ClipboardTextOfSelection(std::u16string_view text, std::size_t shownStart,
                                        std::size_t shownEnd, std::u16string_view lineBreak);

} // namespace vridomat
