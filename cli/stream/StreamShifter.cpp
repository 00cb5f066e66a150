// SPDX-License-Identifier: GPL-3.0-or-later
// Shifts a UTF-8 stream chunk by chunk, with fast paths for the common characters.
#include "stream/StreamShifter.h"

#include "shift_table.h"
#include "stream/CodePageLeads.h"
#include "stream/Utf8Blocks.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vridomat::cli {

StreamShifter::StreamShifter(std::int32_t step, std::string name, const StreamKernels& kernels)
    : step_(step), kernels_(kernels), reader_(false, std::move(name), kernels),
      stepInEveryByte_(0x0101010101010101u * static_cast<std::uint8_t>(step)) {
    const ShiftTable shifted = MakeShiftTable(step);
    for (std::size_t byte = 0; byte < shifted.size(); ++byte) {
        std::string utf8;
        AppendUtf8(utf8, shifted[byte]);
        Encoded& encoded = shiftedUtf8_[byte];
        std::memcpy(encoded.bytes.data(), utf8.data(), utf8.size());
        encoded.length = static_cast<std::uint8_t>(utf8.size());
    }
    for (char32_t codePoint = 0x80; codePoint <= 0xFF; ++codePoint) {
        const int byte = cp1252::FromCodePoint(codePoint);
        Encoded& encoded = latin1Utf8_[codePoint - 0x80];
        if (byte == cp1252::kUnmapped) {
            std::string utf8;
            AppendUtf8(utf8, codePoint);
            std::memcpy(encoded.bytes.data(), utf8.data(), utf8.size());
            encoded.length = static_cast<std::uint8_t>(utf8.size());
        } else {
            encoded = shiftedUtf8_[static_cast<std::size_t>(byte)];
        }
    }
}

std::uint64_t StreamShifter::ShiftAsciiWord(std::uint64_t word) const {
    // Adding 95 to the low seven bits gives a byte from 33 to 127 its top bit without carrying
    // into the next byte; those bytes take the step, added byte by byte modulo 256: the low seven
    // bits are added and the top bits put in without carrying on. Bytes that are not ASCII come
    // out as nonsense, which the caller does not use.
    const std::uint64_t moved = (((word & ~kHighBits) + 0x5F5F5F5F5F5F5F5Fu) & kHighBits) >> 7;
    const std::uint64_t add = stepInEveryByte_ & (moved * 0xFF);
    return ((word & ~kHighBits) + (add & ~kHighBits)) ^ ((word ^ add) & kHighBits);
}

char* StreamShifter::Put(int byte, char* out) const {
    const Encoded& encoded = shiftedUtf8_[static_cast<std::size_t>(byte)];
    std::memcpy(out, encoded.bytes.data(), 3);
    return out + encoded.length;
}

std::size_t StreamShifter::ShiftCommon(std::string_view bytes, char*& end) const {
    // A local end, so that it stays in a register through the loop.
    char* out = end;
    std::size_t at = 0;
    // Whole blocks are tried after every two rounds below: in a text with many letters past
    // Latin-1 (Polish, Czech), where the rounds seldom get that far, they would stop at once.
    int roundsBeforeBlocks = 2;
    while (at + 18 <= bytes.size()) {
        if (roundsBeforeBlocks == 0) {
            const std::size_t blocks =
                kernels_.shiftLatin1Blocks(bytes.data() + at, bytes.size() - at, out, step_);
            at += blocks;
            out += blocks;
            roundsBeforeBlocks = 2;
            if (at + 18 > bytes.size()) {
                break;
            }
        }
        --roundsBeforeBlocks;
        // One round: the ASCII run at the start of the next sixteen bytes and the character
        // after it. The run is shifted all at once; both words are stored, and the bytes after
        // the run are written over next.
        const std::uint64_t first = ShiftAsciiWord(LoadWord(bytes.data() + at));
        const std::uint64_t second = ShiftAsciiWord(LoadWord(bytes.data() + at + 8));
        const std::size_t ascii = LeadingAsciiBytes16(bytes.data() + at);
        const std::uint64_t leftAscii = (first & TopBitsOfFirst(std::min<std::size_t>(ascii, 8))) |
                                        (second & TopBitsOfFirst(ascii > 8 ? ascii - 8 : 0));
        if (leftAscii == 0) {
            std::memcpy(out, &first, 8);
            std::memcpy(out + 8, &second, 8);
            out += ascii;
        } else {
            // The step carries some of them beyond ASCII, where they need two or three bytes.
            for (std::size_t k = 0; k < ascii; ++k) {
                out = Put(static_cast<unsigned char>(bytes[at + k]), out);
            }
        }
        at += ascii;
        // Then the character after the run, when the run ends inside the sixteen bytes. It is
        // written whether it is there or not and kept only when it is: a branch would be
        // mispredicted at almost every å, ä or ö.
        const bool characterFollows = ascii < 16;
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const auto next = static_cast<unsigned char>(bytes[at + 1]);
        if (characterFollows & !IsLatin1Character(lead, next)) {
            break;
        }
        const Encoded& encoded = latin1Utf8_[((lead & 1u) << 6) | (next & 0x3Fu)];
        std::memcpy(out, encoded.bytes.data(), 3);
        out += encoded.length * std::size_t{characterFollows};
        at += 2 * std::size_t{characterFollows};
    }
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            out = Put(lead, out);
            ++at;
        } else if (at + 1 < bytes.size() &&
                   IsLatin1Character(lead, static_cast<unsigned char>(bytes[at + 1]))) {
            const Encoded& encoded = latin1Utf8_[((lead & 1u) << 6) | (bytes[at + 1] & 0x3Fu)];
            std::memcpy(out, encoded.bytes.data(), 3);
            out += encoded.length;
            at += 2;
        } else {
            break;
        }
    }
    end = out;
    return at;
}

namespace {

// The length of the character at the start of `bytes` when it is whole, valid UTF-8 and outside
// Windows-1252, or 0. Characters under the code page's leads are left to the full reader.
std::size_t ForeignCharacterLength(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continued = [&](std::size_t length) {
        if (bytes.size() < length) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (!IsContinuation(bytes[i])) {
                return false;
            }
        }
        return true;
    };
    if (lead >= 0xC2 && lead <= 0xDF) {
        return !kCodePageLeads.twoByteLead[lead] && continued(2) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continued(3) ||
            (lead == kCodePageLeads.threeByteLead && kCodePageLeads.threeByteSecond[at(1)])) {
            return 0;
        }
        const bool overlong = lead == 0xE0 && at(1) < 0xA0;
        const bool surrogate = lead == 0xED && at(1) >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continued(4)) {
            return 0;
        }
        const bool overlong = lead == 0xF0 && at(1) < 0x90;
        const bool beyond = lead == 0xF4 && at(1) >= 0x90;
        return overlong || beyond ? 0 : 4;
    }
    return 0;
}

} // namespace

std::size_t StreamShifter::ShiftForeign(std::string_view bytes, std::size_t valid,
                                        char*& out) const {
    char* end = out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Where the bytes are known to be valid, only the characters to leave need finding.
        if (at < valid) {
            if (const std::size_t taken =
                    kernels_.shiftValidForeign(bytes.data() + at, valid - at, end, step_);
                taken > 0) {
                at += taken;
                end += taken;
                continue;
            }
        }
        // A block at a time, or the whole characters in it; the next block starts with the
        // character that ran past the last. A block that takes nothing leaves one character
        // to the rule below.
        if (bytes.size() - at >= kUtf8Block) {
            if (const std::size_t block = kernels_.shiftForeignBlock(bytes.data() + at, end, step_);
                block > 0) {
                at += block;
                end += block;
                continue;
            }
        }
        // Spaces and line breaks between words of another script are taken along, so that a
        // text in it stays in this loop; they are bytes below 33, which no step moves.
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte <= 32) {
            *end++ = static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = ForeignCharacterLength(bytes.substr(at));
        if (length == 0) {
            break;
        }
        std::memcpy(end, bytes.data() + at, length);
        end += length;
        at += length;
    }
    out = end;
    return at;
}

std::string_view StreamShifter::Shift(std::span<char> chunk) {
    return Shift(chunk, out_);
}

std::string_view StreamShifter::Shift(std::span<char> chunk, std::string& room) {
    if (startTold_) {
        if (!start_.empty()) {
            std::string().swap(start_);
        }
        return ShiftUtf8(chunk, room);
    }
    if (start_.empty() && CharacterReader::StartTellsUtf16({chunk.data(), chunk.size()})) {
        startTold_ = true;
        return ShiftUtf8(chunk, room);
    }
    start_.append(chunk.data(), chunk.size());
    if (!CharacterReader::StartTellsUtf16(start_)) {
        return {};
    }
    startTold_ = true;
    // Shifted from a buffer of its own, which lives until the next call, as the result does.
    return ShiftUtf8(start_, room);
}

std::string_view StreamShifter::Finish() {
    std::string_view rest;
    if (!startTold_) {
        startTold_ = true;
        rest = ShiftUtf8(start_, out_);
    }
    if (!invalid_ && !reader_.EndsWhole()) {
        invalid_ = true;
    }
    // Nothing of a text that reads as UTF-16 is written.
    return reader_.ReadsAsUtf16() ? std::string_view() : rest;
}

namespace {

constexpr std::size_t kPage = 4096;

} // namespace

std::string_view StreamShifter::ShiftUtf8(std::span<char> chunk, std::string& out) {
    // A character of one to four bytes becomes at most three, so three bytes per input byte
    // always suffice; each encoded character is copied whole and the end moved by its length.
    out.resize(chunk.size() * 3 + 8 + kPage);
    reader_.NoteStart({chunk.data(), chunk.size()});
    if (reader_.LooksLikeUtf16()) {
        invalid_ = true;
        return {};
    }
    // The text is written half a page on from where the chunk lies in its page: a store that
    // lies as far into its page as a load just after it is taken for the same place, and the
    // load waits for it, which in a text that keeps its length would be at every block.
    const auto place = [](const char* bytes) { return reinterpret_cast<std::uintptr_t>(bytes); };
    char* const begin = out.data() + (place(chunk.data()) + kPage / 2 - place(out.data())) % kPage;
    char* end = begin;
    const std::string_view bytes(chunk.data(), chunk.size());
    std::size_t at = 0;
    // How far the chunk is known to be valid UTF-8: checked, all of it that is left, the first
    // time a character outside the code page comes.
    std::optional<std::size_t> validEnd;
    while (at < bytes.size()) {
        if (!reader_.InsideCharacter()) {
            const std::size_t common = ShiftCommon(bytes.substr(at), end);
            reader_.Skip(common);
            at += common;
            if (at == bytes.size()) {
                break;
            }
            if (!validEnd) {
                validEnd = at + kernels_.validUtf8Length(bytes.data() + at, bytes.size() - at);
            }
            const std::size_t valid = *validEnd > at ? *validEnd - at : 0;
            if (const std::size_t foreign = ShiftForeign(bytes.substr(at), valid, end);
                foreign > 0) {
                reader_.Skip(foreign);
                at += foreign;
                continue;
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
    return {begin, static_cast<std::size_t>(end - begin)};
}

} // namespace vridomat::cli
