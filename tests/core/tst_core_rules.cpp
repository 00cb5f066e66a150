// SPDX-License-Identifier: GPL-3.0-or-later
// The shared rules checked without Qt, so that they run on every build, the Windows one under
// Wine included: a rule that a compiler or a platform's library bends shows up here.
#include "control_pictures.h"
#include "cp1252.h"
#include "reference_shift.h"
#include "selection.h"
#include "shift.h"
#include "shift_table.h"
#include "step.h"
#include "window_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Failed checks so far, shared by the whole program: Check adds to it and main turns it into the
// verdict and the exit code. A failure does not stop the run, so one run can report several broken
// rules.
int failures = 0;

// Prints and counts a failure; a check that holds leaves no trace. The text in `what` is the only
// clue in the output, so it has to name the row, byte or step. The caller builds it before the
// call, even when the check holds.
void Check(bool holds, const std::string& what) {
    if (!holds) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

// Pads to four digits and keeps longer values whole: 0x1A gives 001A and 0x1F600 gives 1F600.
// Sixteen characters leave room for the eight digits of a 32-bit value and the closing NUL.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string AllBytes() {
    std::string text;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Each byte lands at the index equal to its value, which ShiftRules relies on when it
    // takes the index as the input byte.
    for (int b = 0; b < 256; ++b) {
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// The bytes that a shift by `step` carries down to 32 or below, as the rule of reversal names
// them: 33 to 32 - step for a negative step, 256 - step to 255 for a positive one.
bool CarriedBelowSpace(int byte, int step) {
    // With step -10 this names the bytes 33 to 42, which land on 23 to 32; with step 10 it names
    // 246 to 255, which land on 0 to 9. Step 0 carries nothing. The ranges fit steps from -33 to
    // 33: 255 moved by 34 would wrap to 33, which is above the space.
    return step < 0 ? byte >= 33 && byte <= 32 - step : step > 0 && byte >= 256 - step;
}

void ShiftRules() {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::string text;
        std::int32_t step;
        std::string expected;
    };
    // Literal results, independent of the arithmetic in the loop below. The byte F6 is 246, and
    // 246 + 10 = 256 wraps to 0; 255 + 10 = 265 wraps to 9, the tab. An expected text that is a
    // NUL needs the s suffix, since a std::string made from the plain literal would be empty.
    const Row rows[] = {
        {"A plus one", "A", 1, "B"},
        {"A minus one", "A", -1, "@"},
        {"words keep their spaces", "Abc xyz", 3, "Def {|}"},
        {"no alphabet: z to brace", "z", 1, "{"},
        {"no alphabet: Z to bracket", "Z", 1, "["},
        {"input byte tested, not result", "!!", -1, "  "},
        {"exclamation to control", "!", -10, "\x17"},
        {"a-ring moves up", "\xE5\xE4", 10, "\xEF\xEE"},
        {"o-umlaut wraps to 0", "\xF6", 10, "\0"s},
        {"255 plus one wraps to 0", "\xFF", 1, "\0"s},
        {"255 plus ten is a tab", "\xFF", 10, "\t"},
        {"shifted tab not shifted again", "\xFF\t", 10, "\t\t"},
        {"byte 33 is the first to move", " !", 1, " \""},
        {"controls pass", "\x01\x1F", 5, "\x01\x1F"},
        {"an empty text", "", 7, ""},
        {"an empty text, the smallest step", "", INT32_MIN, ""},
        {"layout stays", " \t\r\n  \r\n\t \r\n", -10, " \t\r\n  \r\n\t \r\n"},
    };
    for (const Row& row : rows) {
        Check(vridomat::ShiftText(row.text, row.step) == row.expected,
              std::string("the shift: ") + row.name);
    }
    const std::string all = AllBytes();
    for (int step = -10; step <= 10; ++step) {
        const std::string shifted = vridomat::ShiftText(all, step);
        const std::string back = vridomat::ShiftText(shifted, -step);
        for (int byte = 0; byte < 256; ++byte) {
            // Bytes up to 32 stay, the others move round a circle of 256: byte 250 with step 10
            // gives (250 + 10 + 256) % 256 = 4.
            const int expected = byte <= 32 ? byte : (byte + step + 256) % 256;
            // The opposite step cannot bring back a byte that was carried down to 32 or below: 33
            // with step -1 becomes 32, which the second shift passes by, so 32 is expected. Other
            // bytes return to themselves, as 240 goes to 250 and back with step 10.
            const auto restored = CarriedBelowSpace(byte, step) ? shifted[byte] : all[byte];
            // The cast matters where char is signed: there the byte 255 would compare as -1.
            // ShiftText and ShiftByte are held to the same number, so the two cannot drift apart.
            Check(static_cast<unsigned char>(shifted[byte]) == expected &&
                      vridomat::ShiftByte(static_cast<unsigned char>(byte), step) == expected,
                  "byte " + std::to_string(byte) + " with step " + std::to_string(step));
            Check(back[byte] == restored,
                  "byte " + std::to_string(byte) + " back from step " + std::to_string(step));
        }
    }
    struct Equivalent {
        std::int32_t step;
        std::int32_t actsAs;
    };
    // Steps count modulo 256: 266 - 256 = 10, -246 + 256 = 10, and -1 + 256 = 255. INT32_MIN is a
    // multiple of 256 and so moves nothing, while INT32_MAX is one less than such a multiple and
    // acts as 255. The two extremes also show up an overflow in negating or adding the step.
    for (const auto [step, actsAs] :
         {Equivalent{266, 10}, Equivalent{-246, 10}, Equivalent{-1, 255}, Equivalent{256, 0},
          Equivalent{INT32_MIN, 0}, Equivalent{INT32_MAX, 255}}) {
        Check(vridomat::ShiftText(all, step) == vridomat::ShiftText(all, actsAs),
              "the step " + std::to_string(step) + " acts as " + std::to_string(actsAs));
    }
    std::string inPlace = all + "Sm\xF6rg\xE5sbord\r\n";
    // Taken before the next call, which overwrites the text it reads.
    const std::string expected = vridomat::ShiftText(inPlace, 7);
    // Both pointers are the same here, so ShiftBytes must have read a byte before it writes to
    // that place.
    vridomat::ShiftBytes(inPlace.data(), inPlace.data(), inPlace.size(), 7);
    Check(inPlace == expected, "a text shifted in place");
}

void CodePage() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Run over the full byte range, so the bytes that Windows-1252 leaves undefined are
        // compared too, not just the printable ones.
        Check(vridomat::cp1252::ToCodePoint(static_cast<unsigned char>(byte)) ==
                  reference::CharacterOf(byte),
              "the character of byte " + Hex(byte) + " is the chart's");
    }
    // The opposite direction has to report a character outside the code page with kUnmapped rather
    // than pick a similar byte.
    Check(vridomat::cp1252::FromCodePoint(U'Ж') == vridomat::cp1252::kUnmapped,
          "Cyrillic has no byte");
    // The shift as one table: each byte's character moved by the step, read through the chart.
    for (const std::int32_t step : {-256, -10, -1, 0, 3, 10, 127, 200, INT32_MIN}) {
        const vridomat::ShiftTable table = vridomat::MakeShiftTable(step);
        for (unsigned byte = 0; byte < 256; ++byte) {
            // The reference shifts texts, so the byte's character is wrapped as a text of length
            // one, and the table's entry is wrapped likewise for the comparison. The table is
            // indexed by byte but holds characters.
            const std::u16string character(1, reference::CharacterOf(byte));
            Check(std::u16string(1, table[byte]) == reference::Shift(character, step),
                  "the table of step " + std::to_string(step) + " at byte " + Hex(byte));
        }
    }
}

void StepGrammar() {
    // The step box's text as the conversion reads it: the grammar, unclamped, -10 for no number.
    struct Row {
        const char* name;
        std::u16string text;
        std::int32_t value;
    };
    // Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF is -1, whereas decimal 2147483648 is
    // out of range and counts as no number. A space may lead but not trail, and a sign may not
    // stand before hexadecimal. Leading zeros do not count towards the size, however many there
    // are.
    const Row rows[] = {
        {"plain", u"7", 7},
        {"negative", u"-3", -3},
        {"plus sign", u"+4", 4},
        {"leading spaces", u"   5", 5},
        {"out of range not clamped", u"50", 50},
        {"far below range", u"-99", -99},
        {"32-bit maximum", u"2147483647", INT32_MAX},
        {"32-bit minimum", u"-2147483648", INT32_MIN},
        {"hex dollar", u"$A", 10},
        {"hex 0x", u"0x0A", 10},
        {"hex x", u"x1f", 31},
        {"hex 0X", u"0X10", 16},
        {"hex all ones is -1", u"$FFFFFFFF", -1},
        {"empty", u"", -10},
        {"lone minus", u"-", -10},
        {"lone plus", u"+", -10},
        {"decimal comma", u"1,5", -10},
        {"decimal point", u"1.5", -10},
        {"trailing space", u"5 ", -10},
        {"letter", u"a", -10},
        {"beyond 32 bits", u"2147483648", -10},
        {"beyond 32 bits negative", u"-2147483649", -10},
        {"hex beyond 32 bits", u"$100000000", -10},
        {"hex without digits", u"0x", -10},
        {"sign before hex", u"-$A", -10},
        {"two signs", u"--1", -10},
        {"plus then minus", u"+-5", -10},
        {"full-width digit", u"\uFF15", -10},
        {"arabic-indic digit", u"\u0665", -10},
        {"a text longer than 63 characters",
         u"0000000000000000000000000000000000000000000000000000000000000000000003", 3},
    };
    for (const Row& r : rows) {
        // The second argument is what a text that is no number reads as. A failing row that
        // expects -10 may therefore mean that a text was wrongly accepted.
        Check(vridomat::ReadStepBox(r.text, -10) == r.value,
              std::string("the step text: ") + r.name);
    }
    // ReadStep has no fallback: the result for "1 2" is empty, which leaves the caller to decide
    // what a bad step means.
    Check(vridomat::ReadStep("12") == 12 && !vridomat::ReadStep("1 2"),
          "the grammar for vridomat-cli's -s, on bytes");
    // This is the filter for typed characters, not the grammar: the decimal separator passes
    // although "1,5" then reads as no number. U+0003 and U+0016 are the characters of Ctrl+C and
    // Ctrl+V, which must get through for copying and pasting to work.
    for (const char32_t c : {U'0', U'9', U'+', U'-', U',', U'\b', U'\x03', U'\x16'}) {
        Check(vridomat::StepBoxTakes(c, U','), "the step box takes U+" + Hex(c));
    }
    // The full stop is refused because the separator given here is the comma. The dollar sign, x
    // and space are refused as typed characters although ReadStepBox understands them in a text.
    for (const char32_t c : {U'\r', U'a', U'.', U' ', U'$', U'x', U'٣'}) {
        Check(!vridomat::StepBoxTakes(c, U','), "the step box refuses U+" + Hex(c));
    }
    struct Clamp {
        const char* name;
        // Wider than the limits, so that a value just past 32 bits can be handed over without
        // overflowing first.
        std::int64_t value;
        std::int32_t minValue;
        std::int32_t maxValue;
        std::int32_t clamped;
    };
    // Equal limits mean no limits: 50 between 0 and 0 stays 50 instead of becoming 0.
    const Clamp clamps[] = {{"inside", 3, -10, 10, 3},
                            {"above", 50, -10, 10, 10},
                            {"below", -99, -10, 10, -10},
                            {"past 32 bits", std::int64_t{INT32_MAX} + 1, -10, 10, 10},
                            {"equal ends clamp nothing", 50, 0, 0, 50}};
    for (const Clamp& c : clamps) {
        Check(vridomat::ClampStep(c.value, c.minValue, c.maxValue) == c.clamped,
              std::string("clamping: ") + c.name);
    }
}

// Every UTF-16 unit, alone between blanks, after a low and before a high surrogate half, and
// beside a surrogate pair, so that no neighbour can change how a unit is converted.
std::u16string EveryUnitInEveryNeighbourhood() {
    std::u16string text;
    text.reserve(0x10000 * 8);
    // The counter is wider than a UTF-16 unit, since a char16_t would wrap to 0 before it reached
    // 0x10000.
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        // The unit stands here three times. When it is itself a surrogate half it stays unpaired
        // in each place: a low half goes before it and a high half after it, or a complete pair
        // goes before it and the next round's blank after it.
        text += {u' ', c, u' ', u'\xDC00', c, u'\xD800', u'\xD83D', u'\xDE00', c};
    }
    return text;
}

void WindowTextAgainstTheRule() {
    const std::u16string text = EveryUnitInEveryNeighbourhood();
    // These 256 steps cover each remainder modulo 256 once, so the larger steps further down add
    // only the reduction of the step itself.
    for (std::int32_t step = -128; step < 128; ++step) {
        const std::u16string expected = reference::Shift(text, step);
        const std::u16string converted = vridomat::ShiftWindowText(text, step);
        if (converted == expected) {
            continue;
        }
        std::size_t i = 0;
        // Finds the first unit that differs. The bound on the converted text is needed because a
        // faulty conversion may be shorter than its input.
        while (i < text.size() && i < converted.size() && converted[i] == expected[i]) {
            ++i;
        }
        // One report for each step is enough to find the fault and keeps a broken rule from
        // printing thousands of lines. A converted text that ended early is reported as giving
        // U+0000.
        Check(false, "U+" + Hex(text[i]) + " with step " + std::to_string(step) + " gives U+" +
                         Hex(i < converted.size() ? converted[i] : 0) + ", the rule U+" +
                         Hex(expected[i]));
    }
    for (const std::int32_t step : {266, -246, INT32_MIN, INT32_MAX}) {
        Check(vridomat::ShiftWindowText(text, step) == reference::Shift(text, step),
              "every unit with the step " + std::to_string(step));
    }
}

void WindowTextRows() {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::u16string text;
        std::int32_t step;
        std::u16string expected;
    };
    // Each character goes to its Windows-1252 byte, moves, and comes back as a character: the euro
    // sign is byte 128, and 129 is undefined there, so it gives U+0081. Characters without a byte
    // stay. The literals after \x1A are split because a hexadecimal escape would swallow the
    // letter that follows.
    const Row rows[] = {
        {"'!' down to the control U+001A", u"Hej!", -7, u"A^c\x1A"},
        {"'\"' down to U+001A", u"\"Åsa\"", -8, u"\x1A½kY\x1A"},
        {"'#' down to U+001A", u"#1", -9, u"\x1A("},
        {"'$' down to U+001A", u"$5", -10, u"\x1A+"},
        {"U+001A itself stays",
         u"\x1A"
         u"a",
         3,
         u"\x1A"
         u"d"},
        {"kept characters beside shifted ones", u"aЖ😀ö", 1, u"bЖ😀÷"},
        {"o-umlaut down to NUL", u"xöy", 10, u"‚\0ƒ"s},
        {"line breaks stay", u"Ab\r\nCd", -1, u"@a\r\nBc"},
        {"the euro sign up to an undefined byte", u"€", 1, u"\u0081"},
        {"an empty text", u"", 5, u""},
    };
    for (const Row& row : rows) {
        Check(vridomat::ShiftWindowText(row.text, row.step) == row.expected, row.name);
    }
}

void ShownAndCopiedForms() {
    // The places asked about are 1 and 2 for the pair, 4 for the lone line feed, 6 for the tab, 8
    // for U+0001 and 9 for the lone carriage return.
    const std::u16string lines = u"a\r\nb\nc\td\x01\re";
    Check(!vridomat::ShownAsPicture(lines, 1) && !vridomat::ShownAsPicture(lines, 2) &&
              !vridomat::ShownAsPicture(lines, 4) && !vridomat::ShownAsPicture(lines, 6) &&
              vridomat::ShownAsPicture(lines, 8) && vridomat::ShownAsPicture(lines, 9),
          "line breaks and tabs are shown as themselves, other controls (a lone CR too) as "
          "pictures");
    // NUL shows the general rule, U+2400 plus the code; DEL lies outside that run and has its own
    // picture.
    Check(vridomat::ControlPicture(0) == u'\u2400' && vridomat::ControlPicture(0x7F) == u'\u2421',
          "the pictures of NUL and DEL");
    Check(vridomat::ShownForm(u"a\r\nb\tc\x01\n\r\x7F", u"\n") == u"a\nb\tc\u2401\n\u240D\u2421",
          "a box shows a line break, paired or a lone LF, as its line break and other controls "
          "as pictures");
    // The length is given because the literal holds a NUL, at which the text would otherwise end.
    Check(vridomat::ShownForm(std::u16string(u"a\r\n\0\nb", 6), u"\r\n") == u"a\r\n\u2400\r\nb",
          "a box that takes \"\\r\\n\" keeps the pair and shows a lone LF as one");
    Check(vridomat::PastedForm(u"a\rb\r\nc\r") == u"a\u240Db\r\nc\u240D",
          "a paste puts a lone CR into a box as its picture, a pair as it is");
    std::u16string boxText = u"a\u240Db\r\n";
    vridomat::FromBoxText(boxText);
    Check(boxText == u"a\rb\r\n", "a box's ␍ reads as the lone CR it shows");
    // In UTF-16 units the pairs fill places 1-2 and 4-5, so 2 and 5 lie inside a character.
    const std::u16string pairs = u"a😀b😀";
    struct Selection {
        std::size_t start, end, wholeStart, wholeEnd;
    };
    for (const Selection& s : {Selection{0, 2, 0, 3}, Selection{2, 4, 1, 4}, Selection{2, 5, 1, 6},
                               Selection{1, 3, 1, 3}, Selection{0, 6, 0, 6}}) {
        std::size_t start = s.start;
        std::size_t end = s.end;
        // Both ends are changed in place, the start moving back and the end forward: 2-5 becomes
        // 1-6. Ends already between characters stay.
        vridomat::ToWholeCharacters(pairs, start, end);
        Check(start == s.wholeStart && end == s.wholeEnd,
              "the selection " + std::to_string(s.start) + "-" + std::to_string(s.end) +
                  " widened to whole characters");
    }
    std::u16string copied(u"a\0b\x01\x1A\r\n", 7);
    // Works in place on a pointer and a length, which is possible because a picture takes one
    // unit, just as the NUL did.
    vridomat::ToClipboardForm(copied.data(), copied.size());
    Check(copied == u"a\u2400b\x01\x1A\r\n",
          "a NUL is copied as its picture, every other character as itself");
}

// What a selection copies, from the places a box shows: each row names the box's line break and
// gives the copy written out by hand.
void SelectionsCopied() {
    using namespace std::string_literals;
    Check(vridomat::ShownForm(u"a\u00AD\u0081\r\n\x9D", u"\n") ==
              u"a\u27E8AD\u27E9\u27E881\u27E9\n\u27E89D\u27E9",
          "a box shows the characters drawn as nothing as their codes");
    struct Row {
        const char* name;
        std::u16string text;
        // Places in the shown form, not in `text`: with "\n" as the line break the four units of
        // "a\r\nb" take three places, and an unseen code such as ⟨AD⟩ takes four.
        std::size_t start, end;
        std::u16string_view lineBreak;
        std::u16string copied;
    };
    // In the row after an unseen code, the box shows a⟨AD⟩b, a break and c; b is at place 5 and
    // the break at 6, so 5-7 copies both. A character that the selection touches is copied whole,
    // and an end past the text stops at the text's end.
    const Row rows[] = {
        {"a line-break pair shown as one place", u"a\r\nb", 0, 3, u"\n", u"a\nb"},
        {"after a line break", u"a\r\nb\r\nc", 2, 3, u"\n", u"b"},
        {"a lone line feed copies as itself", u"a\nb", 0, 3, u"\n", u"a\nb"},
        {"a lone line feed shown as a pair, copied as itself", u"a\nb", 0, 4, u"\r\n", u"a\nb"},
        {"after a lone line feed shown as a pair", u"a\nb", 3, 4, u"\r\n", u"b"},
        {"a lone carriage return copies as itself", u"a\rb", 0, 3, u"\n", u"a\rb"},
        {"a NUL as its picture", u"x\0y"s, 0, 3, u"\n", u"x\u2400y"},
        {"an end inside a surrogate pair", u"a😀b", 0, 2, u"\n", u"a😀"},
        {"a start inside a surrogate pair", u"a😀b", 2, 4, u"\n", u"😀b"},
        {"an end inside an unseen code", u"a\u00ADb", 0, 2, u"\n", u"a\u00AD"},
        {"a start inside an unseen code", u"a\u00ADb", 3, 6, u"\n", u"\u00ADb"},
        {"after an unseen code", u"a\u00ADb\r\nc", 5, 7, u"\n", u"b\n"},
        {"a box whose line break is the pair", u"a\r\nb", 0, 4, u"\r\n", u"a\r\nb"},
        {"a start between the pair's halves", u"a\r\nb", 2, 4, u"\r\n", u"\r\nb"},
        {"places past the text", u"ab\r\n", 1, 99, u"\n", u"b\n"},
        {"nothing selected", u"ab", 1, 1, u"\n", u""},
    };
    for (const Row& row : rows) {
        Check(vridomat::ClipboardTextOfSelection(row.text, row.start, row.end, row.lineBreak) ==
                  row.copied,
              std::string("copied: ") + row.name);
    }
}

} // namespace

// The groups share nothing but the failure count, so their order is free. The exit code is what
// tells a test runner the outcome.
int main() {
    ShiftRules();
    CodePage();
    StepGrammar();
    WindowTextAgainstTheRule();
    WindowTextRows();
    ShownAndCopiedForms();
    SelectionsCopied();
    std::printf("%s\n", failures == 0 ? "PASS: the shared rules hold" : "FAIL");
    return failures == 0 ? 0 : 1;
}
