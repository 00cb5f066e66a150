// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming shifter: a text in UTF-8, shifted as its chunks arrive.
#pragma once

#include "stream/Characters.h"
#include "stream/Kernels.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vridomat::cli {

// Shifts one UTF-8 input chunk by chunk. Its text goes through Windows-1252 as the window's
// does, so the same text gives the same result in both programs. (Raw bytes need no reader: the
// kernels' shiftRaw shifts them in place.)
class StreamShifter {
public:
    // `kernels` are the fast paths it takes over the common characters.
    StreamShifter(std::int32_t step, std::string name,
                  const StreamKernels& kernels = ChosenKernels());

    // The shifted form of `chunk`, valid until the next call. At invalid UTF-8 it is the shifted
    // form of what came before, and Invalid() is set: the caller writes it, then stops with
    // InvalidUtf8(), as iconv does. The stream's first bytes are held back while they may be the
    // start of a UTF-16 text (a zero in every second byte, up to 64), so that nothing of one is
    // written however its bytes arrive.
    std::string_view Shift(std::span<char> chunk);
    // The same, written into `room` and valid as long as it, so that the shifted forms of several
    // chunks can wait to be written.
    std::string_view Shift(std::span<char> chunk, std::string& room);
    // What the shifted text of a chunk may take: a character of one to four bytes becomes at
    // most three, so three bytes per input byte always suffice, and half a page more for where
    // it starts.
    static constexpr std::size_t ShiftedRoom(std::size_t bytes) { return bytes * 3 + 8 + kPage; }
    bool Invalid() const { return invalid_; }
    // Where the invalid UTF-8 starts, counted from the stream's start, once Invalid().
    std::uint64_t ErrorOffset() const { return reader_.ErrorOffset(); }
    [[noreturn]] void InvalidUtf8() const { reader_.InvalidUtf8(); }
    // Ends the stream: returns the shifted form of a stream too short to tell UTF-16 by, held
    // back till now, which the caller writes as it writes Shift's, Invalid() included: it is
    // also set when the input ended inside a character or reads as UTF-16.
    [[nodiscard]] std::string_view Finish();

private:
    static constexpr std::size_t kPage = 4096;

    struct Encoded {
        std::array<char, 3> bytes; // every Windows-1252 character is in the BMP
        std::uint8_t length;
    };

    // Shift() once the stream's start is told.
    std::string_view ShiftUtf8(std::span<char> chunk, std::string& out);
    // Writes the UTF-8 form of the shifted byte for input byte `byte`; returns the new end.
    char* Put(int byte, char* out) const;
    // Shifts the leading characters of `bytes` that are ASCII or Latin-1 by the tables, one at
    // a time; returns how many bytes it took.
    std::size_t ShiftLatin1(std::string_view bytes, char*& out) const;

    std::int32_t step_;
    const StreamKernels& kernels_;
    bool invalid_ = false;
    bool startTold_ = false; // enough of the stream has come to tell UTF-16 by
    std::string start_;      // the stream's first bytes, while too few for that
    CharacterReader reader_;
    std::array<Encoded, 256> shiftedUtf8_{}; // by input byte
    // What U+0080 to U+00FF become, by code point - 0x80: shifted, or kept as they are when the
    // code page lacks them
    std::array<Encoded, 128> latin1Utf8_{};
    std::string out_;
};

} // namespace vridomat::cli
