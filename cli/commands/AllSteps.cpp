// SPDX-License-Identifier: GPL-3.0-or-later
// --alla: the beginning of the input under every step of the window's step box.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "cp1252.h"
#include "shift_table.h"
#include "step.h"
#include "text/ShownText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vridomat::cli {

int ShowAllSteps(const Options& options, OutputFile& out, Troubles& troubles) {
    constexpr std::size_t kShown = 200;
    std::vector<Character> head; // only byte and codePoint are kept
    bool lastWasCarriageReturn = false;
    const bool anyRead = ForEachInput(options, troubles, [&](const std::string& path) {
        InputFile input(path);
        return ReadTextCharacters(input, options.raw, [&](const Character& c) {
            // One line: a line break (CR LF counted once) and a tab read as one space.
            const bool lineFeedAfterReturn = c.byte == '\n' && lastWasCarriageReturn;
            lastWasCarriageReturn = c.byte == '\r';
            if (!lineFeedAfterReturn) {
                const bool space = c.byte == '\r' || c.byte == '\n' || c.byte == '\t';
                head.push_back(space ? Character{' ', U' ', {}}
                                     : Character{c.byte, c.codePoint, {}});
            }
            return head.size() < kShown;
        });
    });
    if (!anyRead) {
        return kTrouble;
    }
    // The input's last line break read as a space would only trail the line.
    while (!head.empty() && head.back().byte == ' ') {
        head.pop_back();
    }
    std::string report;
    // Every step the window's step box offers.
    for (std::int32_t step = kStepBox.minValue; step <= kStepBox.maxValue; ++step) {
        char lead[8];
        std::snprintf(lead, sizeof lead, "%3d  ", static_cast<int>(step));
        report += lead;
        const ShiftTable shifted = MakeShiftTable(step);
        for (const Character& c : head) {
            AppendShown(report, c.byte == cp1252::kUnmapped
                                    ? c.codePoint
                                    : shifted[static_cast<std::size_t>(c.byte)]);
        }
        report += '\n';
    }
    out.Write(report);
    return StatusAfter(troubles, kDone);
}

} // namespace vridomat::cli
