// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cp1252.h"
#include "shift.h"
#include "stream/Characters.h"
#include "stream/Kernels.h"
#include "stream/StreamShifter.h"
#include "stream/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// vridomat-cli's streaming UTF-8 shift and check, fed a text in pieces, beside the plain shift
// they are held to.

struct ShiftOutcome {
    std::string output;
    std::string error; // the message, which names the byte offset; empty when valid

    bool operator==(const ShiftOutcome&) const = default;
};

// Shifts `text` fed in the given pieces, as vridomat-cli does with what a pipe delivers, by the
// fast paths of `kernels`.
inline ShiftOutcome
ShiftInPieces(const std::string& text, const std::vector<std::size_t>& cuts, std::int32_t step,
              const vridomat::cli::StreamKernels& kernels = vridomat::cli::ChosenKernels()) {
    ShiftOutcome outcome;
    vridomat::cli::StreamShifter shifter(step, "standard in", kernels);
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
        outcome.output += shifter.Finish();
        if (shifter.Invalid()) {
            shifter.InvalidUtf8();
        }
    } catch (const vridomat::cli::FileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Only the check that a file gets before it is shifted, in the same pieces.
inline std::string
CheckInPieces(const std::string& text, const std::vector<std::size_t>& cuts,
              const vridomat::cli::StreamKernels& kernels = vridomat::cli::ChosenKernels()) {
    vridomat::cli::CharacterReader reader(false, "standard in", kernels);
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

// Whether a text starts as UTF-16 without a byte-order mark: over its first 64 bytes (all of
// them when fewer, four at least), a zero in every second byte and, in every other, a byte of
// text: not a zero, not a control but a tab or a line break. Such a text is refused whole, and
// nothing of it is written.
inline bool StartsAsUtf16(std::string_view text) {
    const std::size_t head = std::min<std::size_t>(text.size(), 64);
    const auto ofText = [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    };
    bool little = head >= 4;
    bool big = head >= 4;
    for (std::size_t i = 0; i < head; ++i) {
        const bool zeroHere = i % 2 == 1;
        little = little && (zeroHere ? text[i] == '\0' : ofText(text[i]));
        big = big && (zeroHere ? ofText(text[i]) : text[i] == '\0');
    }
    return little || big;
}

// The same text shifted the plain way, one character at a time through the reader, with none of
// the fast paths.
inline ShiftOutcome ShiftCharacterByCharacter(const std::string& text, std::int32_t step) {
    ShiftOutcome outcome;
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
    if (StartsAsUtf16(text)) {
        outcome.output.clear();
    }
    return outcome;
}
