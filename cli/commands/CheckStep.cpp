// SPDX-License-Identifier: GPL-3.0-or-later
// --kontroll: the characters a step carries down to 32 or below, which the step back loses.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "shift.h"
#include "shift_table.h"
#include "stream/ReadAhead.h"
#include "stream/StreamShifter.h"
#include "text/ShownText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vridomat::cli {

namespace {

constexpr std::uint64_t kListed = 10;

// How many of `bytes` are counted by `counts`, a byte at a time: in rounds of 255 bytes, whose
// count fits in a byte, which the compiler then adds up in vectors.
template <typename Counts> std::uint64_t CountBytes(std::string_view bytes, Counts counts) {
    std::uint64_t count = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.size(), at + 255);
        unsigned char round = 0;
        for (; at < end; ++at) {
            round += counts(bytes, at);
        }
        count += round;
    }
    return count;
}

// How many bytes are 32 or below: in UTF-8 each is a character of its own, and the only
// characters a shift carries down come out as such bytes, while those below 33 stay.
std::uint64_t Low(std::string_view bytes) {
    return CountBytes(bytes, [](std::string_view b, std::size_t i) {
        return static_cast<unsigned char>(static_cast<unsigned char>(b[i]) <= 32);
    });
}

// Where the next character stands: a line ends at LF, CR LF or a CR alone, as --alla reads line
// breaks, and its column counts the characters after the break.
struct Place {
    std::uint64_t line = 1;
    std::uint64_t column = 0;
    bool afterCarriageReturn = false;
};

// The place after `bytes`, read as a whole: their line breaks counted, and the characters after
// the last, each by its first byte, so that one the end cuts is counted where it begins.
void PassOver(std::string_view bytes, bool raw, Place& place) {
    if (bytes.empty()) {
        return;
    }
    const std::uint64_t breaks =
        (bytes[0] == '\r' || (bytes[0] == '\n' && !place.afterCarriageReturn)) +
        CountBytes(bytes.substr(1), [&](std::string_view, std::size_t i) {
            // bytes[i + 1], by the byte before it; without a branch, so that it vectorises
            return static_cast<unsigned char>((bytes[i + 1] == '\r') |
                                              ((bytes[i + 1] == '\n') & (bytes[i] != '\r')));
        });
    std::size_t from = bytes.size();
    while (from > 0 && bytes[from - 1] != '\r' && bytes[from - 1] != '\n') {
        --from;
    }
    std::uint64_t characters = bytes.size() - from;
    if (!raw) {
        characters -= CountBytes(bytes.substr(from), [](std::string_view b, std::size_t i) {
            return static_cast<unsigned char>((static_cast<unsigned char>(b[i]) & 0xC0) == 0x80);
        });
    }
    place.line += breaks;
    place.column = (from > 0 ? 0 : place.column) + characters;
    place.afterCarriageReturn = bytes.back() == '\r';
}

// The bytes at the end of `bytes` that begin a character the end cuts.
std::string_view CutAtEnd(std::string_view bytes) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? bytes.substr(bytes.size() - back) : std::string_view();
        }
    }
    return {};
}

// One input checked. The chunks are shifted as a shift would shift them, and the characters
// carried down counted from the low bytes before and after; only a chunk that has some, while
// fewer than kListed are listed, is read character by character for their places.
class InputCheck {
public:
    InputCheck(const Options& options, std::string name, std::uint64_t& count,
               std::uint64_t& listed, std::string& listing)
        : raw_(options.raw), step_(options.step), table_(MakeShiftTable(options.step)),
          name_(std::move(name)), count_(count), listed_(listed), listing_(listing) {}

    void Read(InputFile& input) {
        StreamShifter shifter(step_, input.Name());
        // The shift, and the low bytes it wrote: done by the thread that reads.
        const auto shift = [&](std::span<char> chunk, std::string& room) -> ReadAhead::Worked {
            if (raw_) {
                room.assign(chunk.data(), chunk.size());
                ShiftBytes(room.data(), room.data(), room.size(), step_);
                return {room, false, Low(room)};
            }
            const std::string_view shifted = shifter.Shift(chunk, room);
            return {shifted, shifter.Invalid(), Low(shifted)};
        };
        const auto count = [&](std::span<char> chunk, const ReadAhead::Worked& worked) {
            std::string_view bytes(chunk.data(), chunk.size());
            if (worked.last) {
                bytes = bytes.substr(0, static_cast<std::size_t>(
                                            std::max(offset_, std::min(shifter.ErrorOffset(),
                                                                       offset_ + bytes.size())) -
                                            offset_));
            }
            const std::uint64_t carried = worked.tally - Low(bytes);
            // The first chunks of a stream are always read so: the shifter holds a stream's
            // first bytes back while they may be UTF-16, and they skip a byte-order mark. Once
            // as many are listed as are shown, the places no longer count.
            if (listed_ < kListed && (carried > 0 || offset_ < 64)) {
                List(bytes);
            } else {
                count_ += carried;
                if (listed_ < kListed) {
                    PassOver(bytes, raw_, place_);
                }
            }
            cut_ = raw_ ? std::string() : std::string(CutAtEnd(bytes));
            offset_ += chunk.size();
            return !worked.last;
        };
        if (input.IsRegular()) {
            // As a shift reads a file: the next chunk is read and shifted on a thread of its own
            // while this one is counted.
            ReadAhead ahead(input, shift, StreamShifter::ShiftedRoom(kChunkSize));
            for (std::span<char> chunk = ahead.Next();
                 !chunk.empty() && count(chunk, ahead.WorkedOnLast()); chunk = ahead.Next()) {
            }
        } else {
            std::string room;
            ReadChunks(input,
                       [&](std::span<char> chunk) { return count(chunk, shift(chunk, room)); });
        }
        if (raw_) {
            return;
        }
        if (!shifter.Invalid()) {
            static_cast<void>(shifter.Finish()); // its text was counted chunk by chunk
        }
        if (shifter.Invalid()) {
            shifter.InvalidUtf8();
        }
    }

private:
    // Reads `bytes` character by character, counting and listing the characters carried down,
    // from the character the last chunk's end cut.
    void List(std::string_view bytes) {
        CharacterReader reader(raw_, name_);
        const std::string cut = cut_;
        // That character was counted in the last chunk's place; it is read again here.
        place_.column -= cut.empty() ? 0 : 1;
        const auto each = [&](const Character& c) {
            const bool byteOrderMark = first_ && !raw_ && c.codePoint == 0xFEFF;
            first_ = false;
            if (byteOrderMark) {
                return;
            }
            if (c.byte == '\n' || c.byte == '\r') {
                if (c.byte == '\r' || !place_.afterCarriageReturn) {
                    ++place_.line;
                }
                place_.afterCarriageReturn = c.byte == '\r';
                place_.column = 0;
                return;
            }
            place_.afterCarriageReturn = false;
            ++place_.column;
            if (c.byte <= 32) {
                return; // unmapped characters and bytes that never move
            }
            // Bytes 0-32 stand for code points 0-32, so the code point is the byte here.
            const char16_t byte = table_[static_cast<std::size_t>(c.byte)];
            if (byte <= 32 && count_++ < kListed) {
                ++listed_;
                listing_ += "  " + name_ + ":" + std::to_string(place_.line) + ":" +
                            std::to_string(place_.column) + ": '";
                AppendShown(listing_, c.codePoint);
                listing_ += "' blir byte " + std::to_string(byte) + "\n";
            }
        };
        if (reader.Feed(cut, each) && reader.Feed(bytes, each)) {
            // A character the end cuts is counted where it begins, as PassOver counts it.
            place_.column += CutAtEnd(bytes).empty() || raw_ ? 0 : 1;
        }
    }

    bool raw_;
    std::int32_t step_;
    ShiftTable table_;
    std::string name_;
    std::uint64_t& count_;
    std::uint64_t& listed_;
    std::string& listing_;
    Place place_;
    std::string cut_;
    std::uint64_t offset_ = 0;
    bool first_ = true;
};

} // namespace

int CheckStep(const Options& options, OutputFile& out, Troubles& troubles) {
    std::uint64_t count = 0;
    std::uint64_t listed = 0;
    std::string listing;
    const bool anyRead = ForEachInput(options, troubles, [&](const std::string& path) {
        InputFile input(path);
        InputCheck(options, path == "-" ? "standard in" : Printable(path), count, listed, listing)
            .Read(input);
        return true;
    });
    if (!anyRead) {
        return kTrouble;
    }
    const std::string step = std::to_string(options.step);
    if (count == 0) {
        out.Write("Med steg " + step + " förs inga tecken ned till 32 eller lägre.\n");
        return StatusAfter(troubles, kDone);
    }
    out.Write("Med steg " + step + " förs " + std::to_string(count) +
              " tecken ned till 32 eller lägre; steget tillbaka återställer dem inte:\n" + listing +
              (count > kListed ? "  …\n" : ""));
    return StatusAfter(troubles, kCharactersLost);
}

} // namespace vridomat::cli
