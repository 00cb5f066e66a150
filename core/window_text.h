// SPDX-License-Identifier: GPL-3.0-or-later
// A window's text under the shift: its conversion by a step, how a box shows it and what goes
// to the clipboard. Both windows and the web page keep their texts as UTF-16, so these rules
// work on UTF-16 units and every front-end calls them rather than stringing its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vridomat {

// A toolkit's 16-bit characters (QChar, the wchar_t of Windows) as the UTF-16 units they are.
template <typename Char> std::u16string_view AsUnits(const Char* data, std::size_t size) {
    static_assert(sizeof(Char) == sizeof(char16_t), "a UTF-16 code unit");
    return {reinterpret_cast<const char16_t*>(data), size};
}

// Converts a window's text by a step: a character that Windows-1252 holds moves as its byte does
// under ShiftText, and comes back as the character of the shifted byte; every other character
// (Cyrillic, emoji, a lone surrogate) stays as it is. Which characters stay is decided from the
// text itself, so a shift may produce any byte. `out` receives exactly text.size() units.
void ShiftWindowText(std::u16string_view text, std::int32_t step, char16_t* out) noexcept;
std::u16string ShiftWindowText(std::u16string_view text, std::int32_t step);

// Whether the character at `i` ends a line: a line feed, alone or after a carriage return, as
// editors write lines. A carriage return alone ends none.
bool EndsLine(std::u16string_view text, std::size_t i) noexcept;

// Whether the character at `i` is shown as its control picture in a text box: every control but
// a tab and the characters of a line break ("\r\n", or "\n" alone). A lone carriage return is a
// control like any other: it stays in the text, shown as ␍.
bool ShownAsPicture(std::u16string_view text, std::size_t i) noexcept;

// The characters that a text box draws as nothing (the soft hyphen) or as one and the same empty
// box (the five codes Windows-1252 leaves undefined, read as C1 controls): every box shows each as
// its code between angle brackets, "⟨AD⟩", so that every character of a text can be seen.
bool IsUnseen(char16_t c) noexcept;

// The length of an unseen character's code form: the two brackets and two hex digits.
inline constexpr std::size_t kUnseenCodeLength = 4;

// How a box shows a text: each line break ("\r\n", or "\n" alone) as `lineBreak`, what the box
// takes for a line break; every control but a tab as its picture, so that nothing shifted is
// invisible; the unseen characters as their codes. Every other character keeps its place.
std::u16string ShownForm(std::u16string_view text, std::u16string_view lineBreak);

// What a paste or a drop puts into a text box for a text: a lone carriage return as its picture
// ␍, as no box keeps one (Qt's and a browser's make it a line break); everything else as itself.
std::u16string PastedForm(std::u16string_view text);

// A box's own text as the window reads it, in place: each ␍ as the lone carriage return it
// shows. A ␍ the user typed as itself reads so too; the box cannot tell the two apart.
void FromBoxText(std::u16string& text) noexcept;

// Widens a selection [start, end) of a box's text so that it splits no surrogate pair: what is
// copied is always whole characters, which other programs can read.
void ToWholeCharacters(std::u16string_view text, std::size_t& start, std::size_t& end) noexcept;

// Puts a box's selection in the form it goes to the clipboard, in place: a NUL becomes ␀, the
// picture the box shows for it, since every reader of a clipboard ends the text at a NUL. The
// opposite step leaves a NUL as it is, so nothing it could bring back is lost. Every other
// character is copied as itself.
void ToClipboardForm(char16_t* units, std::size_t size) noexcept;

} // namespace vridomat
