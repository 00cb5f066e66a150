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

std::string_view StreamShifter::Shift(std::span<char> chunk) {
    if (raw_) {
        ShiftBytes(chunk.data(), chunk.data(), chunk.size(), step_);
        return {chunk.data(), chunk.size()};
    }
    // A character of one to four bytes becomes at most three, so three bytes per input byte
    // always suffice; each encoded character is copied whole and the end moved by its length.
    out_.resize(chunk.size() * 3 + 4);
    char* end = out_.data();
    invalid_ = !reader_.Feed({chunk.data(), chunk.size()}, [&](const Character& c) {
        if (c.byte == cp1252::kUnmapped) {
            std::memcpy(end, c.bytes.data(), c.bytes.size());
            end += c.bytes.size();
        } else {
            const Encoded& encoded = shiftedUtf8_[static_cast<std::size_t>(c.byte)];
            std::memcpy(end, encoded.bytes.data(), 3);
            end += encoded.length;
        }
    });
    return {out_.data(), static_cast<std::size_t>(end - out_.data())};
}

} // namespace vridomat::cli
