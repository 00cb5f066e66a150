// SPDX-License-Identifier: GPL-3.0-or-later
// --kontroll: the characters a step carries down to 32 or below, which the step back loses.
#include "ShownText.h"
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "shift_table.h"

#include <cstdint>
#include <string>

namespace vridomat::cli {

int CheckStep(const Options& options, OutputFile& out, Troubles& troubles) {
    constexpr int kListed = 10;
    std::uint64_t count = 0;
    std::string listing;
    const ShiftTable shifted = MakeShiftTable(options.step);
    const bool anyRead = ForEachInput(options, troubles, [&](const std::string& path) {
        const std::string name = path == "-" ? "standard in" : Printable(path);
        InputFile input(path);
        std::uint64_t line = 1;
        std::uint64_t column = 0;
        bool lastWasCarriageReturn = false;
        return ReadTextCharacters(input, options.raw, [&](const Character& c) {
            // A line ends at LF, CR LF or a CR alone, as --alla reads line breaks.
            if (c.byte == '\n' || c.byte == '\r') {
                if (c.byte == '\r' || !lastWasCarriageReturn) {
                    ++line;
                }
                lastWasCarriageReturn = c.byte == '\r';
                column = 0;
                return true;
            }
            lastWasCarriageReturn = false;
            ++column;
            if (c.byte <= 32) {
                return true; // unmapped characters and bytes that never move
            }
            // Bytes 0-32 stand for code points 0-32, so the code point is the byte here.
            const char16_t byte = shifted[static_cast<std::size_t>(c.byte)];
            if (byte <= 32 && count++ < kListed) {
                listing +=
                    "  " + name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": '";
                AppendShown(listing, c.codePoint);
                listing += "' blir byte " + std::to_string(byte) + "\n";
            }
            return true;
        });
    });
    if (!anyRead) {
        return kTrouble;
    }
    const std::string step = std::to_string(options.step);
    if (count == 0) {
        out.Write("Med steg " + step + " förs inga tecken ned till 32 eller lägre.\n");
        return StatusAfter(troubles, kDone);
    }
    out.Write("Med steg " + step + " förs " + std::to_string(count) +
              " tecken ned till 32 eller lägre; steget tillbaka återställer dem inte:\n" + listing +
              (count > kListed ? "  …\n" : ""));
    return StatusAfter(troubles, kCharactersLost);
}

} // namespace vridomat::cli
