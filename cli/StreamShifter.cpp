// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamShifter.h"

#include "shift.h"

#include <cstring>

namespace vridomat::cli {

StreamShifter::StreamShifter(std::int32_t step, bool raw, std::string name)
    : step_(step), raw_(raw), reader_(raw, std::move(name)) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string utf8;
        AppendUtf8(utf8, cp1252::ToCodePoint(ShiftByte(static_cast<unsigned char>(byte), step)));
        Encoded& encoded = shiftedUtf8_[byte];
        std::memcpy(encoded.bytes.data(), utf8.data(), utf8.size());
        encoded.length = static_cast<std::uint8_t>(utf8.size());
    }
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::size_t FirstNonAscii(std::string_view bytes, std::size_t from) {
    while (from < bytes.size() && static_cast<unsigned char>(bytes[from]) < 0x80) {
        ++from;
    }
    return from;
}

std::size_t NextAscii(std::string_view bytes, std::size_t from) {
    while (from < bytes.size() && static_cast<unsigned char>(bytes[from]) >= 0x80) {
        ++from;
    }
    return from;
}

} // namespace

char* StreamShifter::ShiftAscii(std::string_view ascii, char* out) const {
    std::size_t i = 0;
    // Most of a text is ASCII that stays ASCII after the shift: eight bytes at a time, copied
    // as they are shifted, with the table only for a word that leaves ASCII.
    for (; i + 8 <= ascii.size(); i += 8) {
        char shifted[8];
        ShiftBytes(ascii.data() + i, shifted, 8, step_);
        std::uint64_t word = 0;
        std::memcpy(&word, shifted, 8);
        if ((word & kHighBits) == 0) {
            std::memcpy(out, shifted, 8);
            out += 8;
            continue;
        }
        out = ShiftByTable(ascii.substr(i, 8), out);
    }
    return ShiftByTable(ascii.substr(i), out);
}

char* StreamShifter::ShiftByTable(std::string_view ascii, char* out) const {
    for (const char c : ascii) {
        const Encoded& encoded = shiftedUtf8_[static_cast<unsigned char>(c)];
        std::memcpy(out, encoded.bytes.data(), 3);
        out += encoded.length;
    }
    return out;
}

std::string_view StreamShifter::Shift(std::span<char> chunk) {
    if (raw_) {
        ShiftBytes(chunk.data(), chunk.data(), chunk.size(), step_);
        return {chunk.data(), chunk.size()};
    }
    // A character of one to four bytes becomes at most three, so three bytes per input byte
    // always suffice; each encoded character is copied whole and the end moved by its length.
    out_.resize(chunk.size() * 3 + 8);
    char* end = out_.data();
    const std::string_view bytes(chunk.data(), chunk.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!reader_.InsideCharacter()) {
            const std::size_t asciiEnd = FirstNonAscii(bytes, at);
            end = ShiftAscii(bytes.substr(at, asciiEnd - at), end);
            reader_.SkipAscii(asciiEnd - at);
            at = asciiEnd;
            if (at == bytes.size()) {
                break;
            }
        }
        // The other characters, up to the next ASCII byte, which no character's bytes hold.
        const std::size_t stretchEnd = NextAscii(bytes, at + 1);
        const bool valid = reader_.Feed(bytes.substr(at, stretchEnd - at), [&](const Character& c) {
            if (c.byte == cp1252::kUnmapped) {
                std::memcpy(end, c.bytes.data(), c.bytes.size());
                end += c.bytes.size();
            } else {
                const Encoded& encoded = shiftedUtf8_[static_cast<std::size_t>(c.byte)];
                std::memcpy(end, encoded.bytes.data(), 3);
                end += encoded.length;
            }
        });
        if (!valid) {
            invalid_ = true;
            break;
        }
        at = stretchEnd;
    }
    return {out_.data(), static_cast<std::size_t>(end - out_.data())};
}

} // namespace vridomat::cli
