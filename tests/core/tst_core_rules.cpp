// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_pictures.h"
#include "cp1252.h"
#include "shift.h"
#include "step.h"
#include "text_bridge.h"

#include <cstdio>
#include <optional>
#include <string>

// The shared rules checked without Qt, so that they run on every build, the Windows one under
// Wine included: a rule that a compiler or a platform's library bends shows up here.

namespace {

int failures = 0;

void Check(bool holds, const char* what, int row) {
    if (!holds) {
        std::printf("FAIL: %s (row %d)\n", what, row);
        ++failures;
    }
}

void ShiftRules() {
    for (int step = -10; step <= 10; ++step) {
        for (int byte = 0; byte < 256; ++byte) {
            const int expected = byte <= 32 ? byte : (byte + step + 256) % 256;
            Check(vridomat::ShiftByte(static_cast<unsigned char>(byte), step) == expected,
                  "a byte above 32 moves by the step modulo 256, others stay", byte);
        }
    }
    Check(vridomat::ShiftText("Abc \xE5", -1) == "@ab \xE4", "a text shifts byte by byte", 0);
    Check(vridomat::ShiftByte('a', 266) == 'k' && vridomat::ShiftByte('a', -246) == 'k',
          "only the step modulo 256 acts", 0);
}

void CodePage() {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = vridomat::cp1252::ToCodePoint(static_cast<unsigned char>(byte));
        Check(vridomat::cp1252::FromCodePoint(codePoint) == byte, "every byte round-trips", byte);
    }
    Check(vridomat::cp1252::ToCodePoint(0x80) == U'€' &&
              vridomat::cp1252::ToCodePoint(0x81) == 0x81,
          "the euro sign and an undefined byte", 0);
    Check(vridomat::cp1252::FromCodePoint(U'Ж') == vridomat::cp1252::kUnmapped,
          "Cyrillic has no byte", 0);
}

void StepGrammar() {
    struct Row {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Row rows[] = {{"5", 5},
                        {"-10", -10},
                        {" +3", 3},
                        {"$FF", 255},
                        {"0x10", 16},
                        {"x1f", 31},
                        {"$FFFFFFFF", -1},
                        {"", std::nullopt},
                        {"+-5", std::nullopt},
                        {"1.5", std::nullopt},
                        {"2147483648", std::nullopt}};
    int row = 0;
    for (const Row& r : rows) {
        Check(vridomat::ReadStep(r.text) == r.value, "the step grammar", row++);
    }
    Check(vridomat::ClampStep(50, -10, 10) == 10 && vridomat::ClampStep(-11, -10, 10) == -10 &&
              vridomat::ClampStep(50, 0, 0) == 50,
          "clamping, and none for a range whose ends are equal", 0);
}

void Bridge() {
    const std::u16string text = u"aЖ\x1A😀ö";
    const std::string bytes = vridomat::ToWindows1252(text);
    Check(bytes == "a\x1A\x1A\x1A\xF6", "kept characters become placeholders, a pair one", 0);
    std::string shifted = bytes;
    vridomat::ShiftBytes(shifted.data(), shifted.data(), shifted.size(), 1);
    std::u16string back(vridomat::Utf16Length(shifted, text), u'\0');
    vridomat::FromWindows1252(shifted, text, back.data());
    Check(back == u"bЖ\x1A😀÷", "kept characters come back from the source, unshifted", 0);
    const std::u16string lines = u"a\r\nb\nc\td\x01";
    Check(!vridomat::ShownAsPicture(lines, 1) && !vridomat::ShownAsPicture(lines, 2) &&
              vridomat::ShownAsPicture(lines, 4) && !vridomat::ShownAsPicture(lines, 6) &&
              vridomat::ShownAsPicture(lines, 8),
          "line-break pairs and tabs are shown as themselves, other controls as pictures", 0);
    Check(vridomat::ControlPicture(0) == u'\u2400' && vridomat::ControlPicture(0x7F) == u'\u2421',
          "the pictures of NUL and DEL", 0);
}

} // namespace

int main() {
    ShiftRules();
    CodePage();
    StepGrammar();
    Bridge();
    std::printf("%s\n", failures == 0 ? "PASS: the shared rules hold" : "FAIL");
    return failures == 0 ? 0 : 1;
}
