// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamShifter.h"
#include "shift.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::string output;
    std::string error; // the message, which names the byte offset; empty when valid

    bool operator==(const Outcome&) const = default;
};

// Shifts `text` fed in the given pieces, as vridomat-cli does with what a pipe delivers.
Outcome ShiftInPieces(const std::string& text, const std::vector<std::size_t>& cuts,
                      std::int32_t step) {
    Outcome outcome;
    vridomat::cli::StreamShifter shifter(step, false, "standard in");
    std::size_t from = 0;
    try {
        for (std::size_t i = 0; i <= cuts.size(); ++i) {
            const std::size_t to = i < cuts.size() ? cuts[i] : text.size();
            std::string piece = text.substr(from, to - from);
            outcome.output += shifter.Shift(piece);
            if (shifter.Invalid()) {
                shifter.InvalidUtf8();
            }
            from = to;
        }
        shifter.Finish();
    } catch (const vridomat::cli::FileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Only the check that a file gets before it is shifted, in the same pieces.
std::string CheckInPieces(const std::string& text, const std::vector<std::size_t>& cuts) {
    vridomat::cli::CharacterReader reader(false, "standard in");
    std::size_t from = 0;
    try {
        for (std::size_t i = 0; i <= cuts.size(); ++i) {
            const std::size_t to = i < cuts.size() ? cuts[i] : text.size();
            if (!reader.Check(std::string_view(text).substr(from, to - from))) {
                reader.InvalidUtf8();
            }
            from = to;
        }
        reader.Finish();
    } catch (const vridomat::cli::FileError& error) {
        return error.what();
    }
    return {};
}

// The same shift character by character through the plain reader, with none of the fast paths.
Outcome ShiftByCharacter(const std::string& text, std::int32_t step) {
    Outcome outcome;
    vridomat::cli::CharacterReader reader(false, "standard in");
    try {
        const bool valid = reader.Feed(text, [&](const vridomat::cli::Character& c) {
            if (c.byte == vridomat::cp1252::kUnmapped) {
                outcome.output += c.bytes;
            } else {
                vridomat::cli::AppendUtf8(outcome.output,
                                          vridomat::cp1252::ToCodePoint(vridomat::ShiftByte(
                                              static_cast<unsigned char>(c.byte), step)));
            }
        });
        if (!valid) {
            reader.InvalidUtf8();
        }
        reader.Finish();
    } catch (const vridomat::cli::FileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

} // namespace

// Whatever the pieces a pipe delivers a text in, the output and the place of an error are those
// of the text in one piece, and those of the plain character-by-character shift.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto step = static_cast<std::int8_t>(data[0]);
    const std::size_t cutCount = data[1] % 8;
    if (size < 2 + cutCount) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 2 + cutCount, size - 2 - cutCount);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < cutCount; ++i) {
        const std::size_t cut = text.empty() ? 0 : data[2 + i] % (text.size() + 1);
        cuts.push_back(std::max(cut, cuts.empty() ? 0 : cuts.back()));
    }
    const Outcome whole = ShiftInPieces(text, {}, step);
    if (ShiftInPieces(text, cuts, step) != whole || ShiftByCharacter(text, step) != whole ||
        CheckInPieces(text, cuts) != whole.error) {
        std::abort();
    }
    return 0;
}
