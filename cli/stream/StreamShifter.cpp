// SPDX-License-Identifier: GPL-3.0-or-later
// Shifts a UTF-8 stream chunk by chunk, with fast paths for the common characters.
#include "stream/StreamShifter.h"

#include "shift_table.h"

#include <algorithm>
#include <cstring>

namespace vridomat::cli {

StreamShifter::StreamShifter(std::int32_t step, std::string name, const StreamKernels& kernels)
    : step_(step), kernels_(kernels), reader_(false, std::move(name)) {
    // Room for a whole chunk from the start, so that a line and a file of any size take the same
    // memory: whatever address-space limit lets one through lets the other through.
    out_.reserve(ShiftedRoom(kChunkSize));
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

char* StreamShifter::Put(int byte, char* out) const {
    const Encoded& encoded = shiftedUtf8_[static_cast<std::size_t>(byte)];
    std::memcpy(out, encoded.bytes.data(), 3);
    return out + encoded.length;
}

std::size_t StreamShifter::ShiftLatin1(std::string_view bytes, char*& end) const {
    // A local end, so that it stays in a register through the loop.
    char* out = end;
    std::size_t at = 0;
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
    if (start_.empty() && CharacterReader::StartTellsWide({chunk.data(), chunk.size()})) {
        startTold_ = true;
        return ShiftUtf8(chunk, room);
    }
    start_.append(chunk.data(), chunk.size());
    if (!CharacterReader::StartTellsWide(start_)) {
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
    // Nothing of a text that reads as UTF-16 or UTF-32 is written.
    return reader_.ReadsWide() ? std::string_view() : rest;
}

std::string_view StreamShifter::ShiftUtf8(std::span<char> chunk, std::string& out) {
    // Each encoded character is copied whole and the end moved by its length.
    out.resize(ShiftedRoom(chunk.size()));
    reader_.NoteStart({chunk.data(), chunk.size()});
    if (reader_.LooksWide()) {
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
    while (at < bytes.size()) {
        if (!reader_.InsideCharacter()) {
            // The fast path needs three bytes of whole characters before it; where it stops,
            // the tables take the letters it leaves for a stretch before it is tried again, so
            // that a text where they are many is not tried at every one of them.
            std::size_t taken =
                at >= 3 ? kernels_.shiftUtf8(bytes.data() + at, bytes.size() - at, end, step_) : 0;
            end += taken;
            const std::size_t stretch = std::min<std::size_t>(bytes.size(), at + taken + 64);
            taken += ShiftLatin1(bytes.substr(at + taken, stretch - at - taken), end);
            reader_.Skip(taken);
            at += taken;
            if (taken > 0) {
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
