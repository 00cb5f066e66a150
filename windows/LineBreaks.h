// SPDX-License-Identifier: GPL-3.0-or-later
// The line breaks the program puts into a long paragraph it hands a text box, where the box's own
// word wrap would take too long, and how places in the box map back to the text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The EDIT of Windows lays a paragraph out again from each wrapped line to the paragraph's end,
// so its time grows with the square of a paragraph's length: 40 000 characters without a line
// break took 30 times as long as the same text in lines, under Wine. A paragraph longer than
// this is handed to the box broken into the lines the box would wrap it into, each ended by a
// "\r\n" of the program's own, which the box then lays out as quickly as any short line.
inline constexpr std::size_t kLongParagraph = 1000;

// The places of the program's own line breaks in a box's text, ascending, each the place of the
// "\r\n" it put there.
class LineBreaks {
public:
    // Where `text`, about to be put into `edit` as it stands, needs breaks: in each paragraph
    // longer than kLongParagraph, after the last space that fits in the box's width, or after
    // the last character that fits where a line has no space. The places count in `text`.
    static std::vector<std::size_t> For(HWND edit, std::u16string_view text);
    // The text with a "\r\n" put in at each place of `breaks` (places in `text`).
    static std::u16string Broken(std::u16string_view text, const std::vector<std::size_t>& breaks);

    bool empty() const { return places_.empty(); }
    // Whether the box's edits must be followed: it holds breaks, or its undo may bring some back.
    bool Following() const { return !places_.empty() || !takenBreaks_.empty(); }
    // The breaks of a whole text just put into the box (places in the text before breaking).
    void Take(const std::vector<std::size_t>& breaks);
    // The box's text between `start` and `end`, `replaced`, was replaced by `inserted` units that
    // hold the breaks given (places in the inserted text before breaking).
    void Replaced(std::size_t start, std::size_t end, std::u16string_view replaced,
                  std::size_t inserted, const std::vector<std::size_t>& breaks);
    // The box's text changed from `before` to `after` by an edit of the user's: breaks before and
    // after the part that changed stay, one inside it is gone (the edit took it). The box's undo
    // puts back the part last taken, its breaks with it: so they come back too.
    void Edited(std::u16string_view before, std::u16string_view after);

    // Whether one of the program's breaks starts at the box's place.
    bool At(std::size_t boxPlace) const;
    // The box's text without the program's breaks.
    std::u16string Unbroken(std::u16string_view boxText) const;
    // A place in the box as a place in the text without the breaks; a place inside a break
    // counts as the one before it.
    std::size_t Unbroken(std::size_t boxPlace) const;

private:
    // The places, in the box, of breaks given by places in a text put in at `start`.
    static std::vector<std::size_t> InBox(const std::vector<std::size_t>& breaks,
                                          std::size_t start);
    // The box's places [start, end), which held `taken`, became `added` units holding the breaks
    // at `inserted`.
    void Replace(std::size_t start, std::size_t end, std::u16string_view taken, std::size_t added,
                 const std::vector<std::size_t>& inserted);

    std::vector<std::size_t> places_;
    // What the user's last edit took out of the box, and the breaks it held, from its start.
    std::u16string taken_;
    std::vector<std::size_t> takenBreaks_;
};
