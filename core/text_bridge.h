// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vridomat {

// The bridge between a window's UTF-16 text and the Windows-1252 bytes that the shift works on.
// A character that the code page cannot hold (Cyrillic, emoji, ...) is not lost or turned into
// '?': it keeps its place as one placeholder byte that the shift never moves, and comes back
// unchanged from the text the bytes were made from. A surrogate pair is one character, so one
// placeholder.
std::string ToWindows1252(std::u16string_view text);

// How many UTF-16 units FromWindows1252 writes for these bytes.
std::size_t Utf16Length(std::string_view bytes, std::u16string_view source);

// Writes the text of bytes that ToWindows1252 made from `source` and the shift may have moved
// since (it changes no placeholder and no length). With an empty source, placeholders stand for
// themselves, the control character U+001A.
void FromWindows1252(std::string_view bytes, std::u16string_view source, char16_t* out);

// Whether the character at `i` is shown as its control picture in a text box: every control but
// a tab and the two halves of a "\r\n" line break.
bool ShownAsPicture(std::u16string_view text, std::size_t i);

} // namespace vridomat
