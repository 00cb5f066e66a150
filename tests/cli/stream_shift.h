// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../core/reference_shift.h"
#include "../core/reference_utf8.h"
#include "cp1252.h"
#include "shift.h"
#include "stream/Characters.h"
#include "stream/Kernels.h"
#include "stream/StreamShifter.h"
#include "stream/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// Whether a text starts as UTF-16 or UTF-32 without a byte-order mark: over its first 64 bytes
// (all of them when fewer, two units at least), in each unit of two (four) bytes a byte of text
// at its low end, not a zero, not a control but a tab or a line break, and zeros in the rest.
// Such a text is refused whole, and nothing of it is written; so is one that starts with the
// byte-order mark of UTF-32, FF FE 00 00 or 00 00 FE FF.
inline bool StartsWide(std::string_view text) {
    if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        text.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return true;
    }
    const std::size_t head = std::min<std::size_t>(text.size(), 64);
    const auto ofText = [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    };
    for (const std::size_t unit : {2, 4}) {
        bool little = head >= 2 * unit;
        bool big = head >= 2 * unit;
        for (std::size_t i = 0; i < head; ++i) {
            little = little && (i % unit == 0 ? ofText(text[i]) : text[i] == '\0');
            big = big && (i % unit == unit - 1 ? ofText(text[i]) : text[i] == '\0');
        }
        if (little || big) {
            return true;
        }
    }
    return false;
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
    if (StartsWide(text)) {
        outcome.output.clear();
    }
    return outcome;
}

// Where the first character that is not well-formed UTF-8 starts (Unicode's table of well-formed
// byte sequences, written out here on its own), a character cut by the end included.
inline std::optional<std::size_t> FirstFault(std::string_view bytes) {
    const auto in = [](unsigned char byte, int low, int high) {
        return byte >= low && byte <= high;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        int length = 0;
        int secondLow = 0x80;
        int secondHigh = 0xBF;
        if (lead <= 0x7F) {
            length = 1;
        } else if (in(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(lead, 0xE0, 0xEF)) {
            length = 3;
            secondLow = lead == 0xE0 ? 0xA0 : 0x80;
            secondHigh = lead == 0xED ? 0x9F : 0xBF;
        } else if (in(lead, 0xF0, 0xF4)) {
            length = 4;
            secondLow = lead == 0xF0 ? 0x90 : 0x80;
            secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        for (int k = 1; k < length; ++k) {
            if (at + static_cast<std::size_t>(k) >= bytes.size()) {
                return at;
            }
            const auto byte = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
            if (!(k == 1 ? in(byte, secondLow, secondHigh) : in(byte, 0x80, 0xBF))) {
                return at;
            }
        }
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

// A well-formed UTF-8 text shifted by the rule as the tests write it out on their own: decoded by
// Unicode's table, each character through reference::Shift, encoded again.
inline std::string RuleShift(std::string_view text, std::int32_t step) {
    std::u16string utf16;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        }
        if (codePoint >= 0x10000) {
            utf16 += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(codePoint);
        }
        at += length;
    }
    return reference::Utf8(reference::Shift(utf16, step));
}
