// SPDX-License-Identifier: GPL-3.0-or-later
// Long paragraphs broken at a text box's width, and the breaks kept track of.
#include "LineBreaks.h"

#include <algorithm>
#include <iterator>

namespace {

// Works out where long paragraphs must be broken to fit a text box, puts the breaks in, and keeps
// their places right while the box's text changes. For measures and Broken inserts; Take then
// records the breaks of a whole new text, Replaced those of a part put in, and Edited works out a
// user's change by comparing the text before and after. The places are kept ascending and count in
// the box's text, two units further on for each earlier break. Both forms of Unbroken, and At,
// rely on that order.
constexpr std::u16string_view kBreak = u"\r\n";

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsTrailSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// The breaks of one paragraph, given the x where each of its characters ends in the box's font,
// for a box `width` wide; places from `first`, where the paragraph starts in the text.
void BreakParagraph(std::u16string_view paragraph, const std::vector<int>& ends, int width,
                    std::size_t first, std::vector<std::size_t>& breaks) {
    std::size_t lineStart = 0;
    std::size_t afterSpace = 0; // the place after the line's last space, 0 for none yet
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        // The ends are measured from the paragraph's start, so the x where the current line begins
        // is taken off to get its width so far.
        const int left = lineStart > 0 ? ends[lineStart - 1] : 0;
        // The second condition leaves at least one character on a line, even one wider than the
        // box, so no line is empty.
        if (ends[i] - left > width && i > lineStart) {
            // With characters 10 wide and a width of 50, "ab cd efgh" overflows at the second
            // space (60), and the break goes to 3, after the first. The next line starts at x 30
            // and overflows at "g" (90 - 30), so it breaks at 6: "ab ", "cd ", "efgh".
            std::size_t at = afterSpace > lineStart ? afterSpace : i;
            if (at == i && IsTrailSurrogate(paragraph[at]) && at - 1 > lineStart) {
                --at; // a character of two units stays whole
            }
            breaks.push_back(first + at);
            lineStart = at;
            afterSpace = 0;
        }
        if (IsSpace(paragraph[i])) {
            afterSpace = i + 1;
        }
    }
}

} // namespace

std::vector<std::size_t> LineBreaks::For(HWND edit, std::u16string_view text) {
    std::vector<std::size_t> breaks;
    RECT format{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int width = format.right - format.left;
    // A box without a width has nothing to measure against.
    if (width <= 0) {
        return breaks;
    }
    HDC dc = GetDC(edit);
    // Text is measured in the device context's font, so the box's own must be selected or the
    // breaks would fall at the wrong widths.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    std::vector<int> ends;
    // A paragraph ends at a line feed, after a carriage return or alone, which Wine's box also
    // takes for a line break.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        // Taken before a carriage return is cut from the end: in "ab\r\ncd" the paragraph is 0 to
        // 2, and the next starts at 4. Without a line feed it lies past the text, which ends the
        // loop.
        const std::size_t next = end + 1;
        if (end > start && text[end - 1] == u'\r') {
            --end;
        }
        const std::u16string_view paragraph = text.substr(start, end - start);
        if (paragraph.size() > kLongParagraph) {
            ends.assign(paragraph.size(), 0);
            SIZE size{};
            // With no pointer for a fitting count, the maximum width of 0 is ignored and every
            // character's end is filled in. Should the call fail, the zeros set above yield no
            // breaks.
            GetTextExtentExPointW(dc, reinterpret_cast<const wchar_t*>(paragraph.data()),
                                  static_cast<int>(paragraph.size()), 0, nullptr, ends.data(),
                                  &size);
            BreakParagraph(paragraph, ends, width, start, breaks);
        }
        start = next;
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return breaks;
}

std::u16string LineBreaks::Broken(std::u16string_view text,
                                  const std::vector<std::size_t>& breaks) {
    std::u16string broken;
    broken.reserve(text.size() + breaks.size() * kBreak.size());
    std::size_t from = 0;
    for (const std::size_t at : breaks) {
        broken.append(text.substr(from, at - from));
        broken.append(kBreak);
        from = at;
    }
    broken.append(text.substr(from));
    return broken;
}

std::vector<std::size_t> LineBreaks::InBox(const std::vector<std::size_t>& breaks,
                                           std::size_t start) {
    std::vector<std::size_t> places;
    places.reserve(breaks.size());
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        // Each earlier break pushes the later ones two units on: 2 and 4 in a text put in at 10
        // become 12 and 16.
        places.push_back(start + breaks[k] + k * kBreak.size());
    }
    return places;
}

void LineBreaks::Take(const std::vector<std::size_t>& breaks) {
    places_ = InBox(breaks, 0);
    taken_.clear();
    takenBreaks_.clear();
}

void LineBreaks::Replace(std::size_t start, std::size_t end, std::u16string_view taken,
                         std::size_t added, const std::vector<std::size_t>& inserted) {
    // What the box's undo may put back now: what this change took, or nothing.
    taken_.assign(taken);
    takenBreaks_.clear();
    for (const std::size_t at : places_) {
        // A break must lie wholly inside the replaced part to be remembered for undo. One that is
        // cut in half fits none of the three tests here and is dropped, so what is left of it
        // counts as ordinary text.
        if (at >= start && at + kBreak.size() <= end) {
            takenBreaks_.push_back(at - start);
        }
    }
    std::vector<std::size_t> places;
    places.reserve(places_.size() + inserted.size());
    for (const std::size_t at : places_) {
        if (at + kBreak.size() <= start) {
            places.push_back(at);
        }
    }
    // Earlier places, then new ones, then later ones: this keeps the list ascending without
    // sorting.
    places.insert(places.end(), inserted.begin(), inserted.end());
    for (const std::size_t at : places_) {
        if (at >= end) {
            // With breaks at 2 and 6, deleting 2 to 4 takes the first and moves the second to 4.
            places.push_back(at - (end - start) + added);
        }
    }
    places_ = std::move(places);
}

void LineBreaks::Replaced(std::size_t start, std::size_t end, std::u16string_view replaced,
                          std::size_t inserted, const std::vector<std::size_t>& breaks) {
    Replace(start, end, replaced, inserted + breaks.size() * kBreak.size(), InBox(breaks, start));
}

void LineBreaks::Edited(std::u16string_view before, std::u16string_view after) {
    // Going on would replace nothing with nothing, and Replace would then forget the breaks an
    // undo could bring back.
    if (before == after) {
        return; // the box tells of a change more than once
    }
    const std::size_t shorter = std::min(before.size(), after.size());
    const auto same = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(shorter),
                      after.begin())
            .first -
        before.begin());
    std::size_t sameAtEnd = 0;
    // The limit keeps the common end from overlapping the common start. From "aa" to "aaa" the
    // start already covers both units, so the one inserted is the last "a".
    while (sameAtEnd < shorter - same &&
           before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd]) {
        ++sameAtEnd;
    }
    const std::size_t removedEnd = before.size() - sameAtEnd;
    const std::u16string_view inserted = after.substr(same, after.size() - sameAtEnd - same);
    // An undo putting back what the last edit took brings back its breaks.
    std::vector<std::size_t> restored;
    // Deleting "\r\nc" from "ab\r\ncd" remembers a break at 0 of the part taken. When the undo
    // inserts the same units at 2, the break is back at 2. This must come before Replace, which
    // overwrites what was remembered.
    if (!inserted.empty() && inserted == taken_) {
        for (const std::size_t at : takenBreaks_) {
            restored.push_back(same + at);
        }
    }
    Replace(same, removedEnd, before.substr(same, removedEnd - same), inserted.size(), restored);
}

std::u16string LineBreaks::Unbroken(std::u16string_view boxText) const {
    std::u16string text;
    text.reserve(boxText.size());
    std::size_t from = 0;
    for (const std::size_t at : places_) {
        // A place beyond the given text ends the copying of pieces, and the rest is taken as it
        // stands.
        if (at + kBreak.size() > boxText.size()) {
            break;
        }
        text.append(boxText.substr(from, at - from));
        from = at + kBreak.size();
    }
    text.append(boxText.substr(std::min(from, boxText.size())));
    return text;
}

std::size_t LineBreaks::Unbroken(std::size_t boxPlace) const {
    std::size_t removed = 0;
    for (const std::size_t at : places_) {
        if (at >= boxPlace) {
            break;
        }
        // With breaks at 2 and 6, box place 8 becomes 4. Place 3, between the two units of a
        // break, loses just one and becomes 2.
        removed += std::min(kBreak.size(), boxPlace - at);
    }
    return boxPlace - removed;
}

bool LineBreaks::At(std::size_t boxPlace) const {
    // Finds the first unit of a break, not its line feed. The search needs the ascending order
    // that Replace keeps.
    return std::binary_search(places_.begin(), places_.end(), boxPlace);
}
