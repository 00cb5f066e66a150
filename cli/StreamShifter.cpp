// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamShifter.h"

#include "shift.h"

#include <cstring>

namespace vridomat::cli {

StreamShifter::StreamShifter(std::int32_t step, bool raw, std::string name)
    : step_(step), raw_(raw), reader_(raw, std::move(name)),
      stepInEveryByte_(0x0101010101010101u * static_cast<std::uint8_t>(step)) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string utf8;
        AppendUtf8(utf8, cp1252::ToCodePoint(ShiftByte(static_cast<unsigned char>(byte), step)));
        Encoded& encoded = shiftedUtf8_[byte];
        std::memcpy(encoded.bytes.data(), utf8.data(), utf8.size());
        encoded.length = static_cast<std::uint8_t>(utf8.size());
    }
}

std::uint64_t StreamShifter::ShiftAsciiWord(std::uint64_t word) const {
    // Adding 95 gives a byte from 33 to 127 its top bit without carrying into the next byte;
    // those bytes take the step, added byte by byte modulo 256: the low seven bits are added and
    // the top bits put in without carrying on.
    const std::uint64_t moved = ((word + 0x5F5F5F5F5F5F5F5Fu) & kHighBits) >> 7;
    const std::uint64_t add = stepInEveryByte_ & (moved * 0xFF);
    return ((word & ~kHighBits) + (add & ~kHighBits)) ^ ((word ^ add) & kHighBits);
}

char* StreamShifter::Put(int byte, char* out) const {
    const Encoded& encoded = shiftedUtf8_[static_cast<std::size_t>(byte)];
    std::memcpy(out, encoded.bytes.data(), 3);
    return out + encoded.length;
}

std::size_t StreamShifter::ShiftCommon(std::string_view bytes, char*& out) const {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            // Eight ASCII bytes that stay ASCII after the shift are copied as they are shifted,
            // all eight at once in one 64-bit word.
            if (IsAsciiWord(bytes, at)) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes.data() + at, 8);
                const std::uint64_t shifted = ShiftAsciiWord(word);
                if ((shifted & kHighBits) == 0) {
                    std::memcpy(out, &shifted, 8);
                    out += 8;
                    at += 8;
                    continue;
                }
            }
            out = Put(lead, out);
            ++at;
            continue;
        }
        // The two-byte characters U+0080-U+00FF: the Latin-1 letters (å, ä, ö, é ...).
        if ((lead == 0xC2 || lead == 0xC3) && at + 1 < bytes.size() &&
            IsContinuation(bytes[at + 1])) {
            const auto codePoint =
                static_cast<char32_t>(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            const int byte =
                codePoint >= 0xA0 ? static_cast<int>(codePoint) : cp1252::FromCodePoint(codePoint);
            if (byte == cp1252::kUnmapped) {
                std::memcpy(out, bytes.data() + at, 2);
                out += 2;
            } else {
                out = Put(byte, out);
            }
            at += 2;
            continue;
        }
        break;
    }
    return at;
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
            const std::size_t common = ShiftCommon(bytes.substr(at), end);
            reader_.Skip(common);
            at += common;
            if (at == bytes.size()) {
                break;
            }
        }
        // Any other character, a character split by the chunk's end, or invalid UTF-8: one
        // character's worth of bytes through the full reader.
        const std::size_t stretchEnd = OneCharacterEnd(bytes, at);
        const bool valid = reader_.Feed(bytes.substr(at, stretchEnd - at), [&](const Character& c) {
            if (c.byte == cp1252::kUnmapped) {
                std::memcpy(end, c.bytes.data(), c.bytes.size());
                end += c.bytes.size();
            } else {
                end = Put(c.byte, end);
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
