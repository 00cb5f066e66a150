// SPDX-License-Identifier: GPL-3.0-or-later
// The shift itself: each input shifted into the output as it is read.
#include "commands/Shift.h"

#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "shift.h"
#include "stream/ReadAhead.h"
#include "stream/StreamShifter.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vridomat::cli {

namespace {

// Shifts a UTF-8 input as it is read, after `alreadyRead`, into `out`, in one pass. At invalid
// UTF-8 the text before it is written, then FileError thrown, as iconv does; a file replaced
// all or nothing (-o) then keeps its old text.
void ShiftUtf8(InputFile& input, std::int32_t step, std::string alreadyRead, ShiftedOutput& out) {
    StreamShifter shifter(step, input.Name());
    const auto put = [&](std::string_view shifted) {
        out.Write(shifted);
        if (shifter.Invalid()) {
            shifter.InvalidUtf8();
        }
        return true;
    };
    put(shifter.Shift(alreadyRead));
    if (!input.IsRegular()) {
        ReadChunks(input, [&](std::span<char> chunk) { return put(shifter.Shift(chunk)); });
        put(shifter.Finish());
        return;
    }
    // A regular file is read and shifted on a thread of its own, in the cache the read filled,
    // and written here, so that the shift runs beside the writing: measured side by side, a
    // third off the time from a file to a file, on two processors as on fifteen. The shifter is
    // this thread's again once that thread is done.
    ReadAhead ahead(
        input,
        [&](std::span<char> chunk, std::string& room) {
            const std::string_view shifted = shifter.Shift(chunk, room);
            return ReadAhead::Worked{shifted, shifter.Invalid()};
        },
        StreamShifter::ShiftedRoom(kChunkSize));
    while (!ahead.Next().empty()) {
        const ReadAhead::Worked& worked = ahead.WorkedOnLast();
        out.Write(worked.text);
        if (worked.last) {
            shifter.InvalidUtf8();
        }
    }
    put(shifter.Finish());
}

} // namespace

void ShiftInput(InputFile& input, const Options& options, ShiftedOutput& out,
                std::string alreadyRead) {
    if (const auto output = out.DirectFile(); output && input.WouldReadItsOwnOutput(*output)) {
        throw FileError(input.Name() + ": indatafilen är utdatafilen");
    }
    if (options.raw) {
        ShiftBytes(alreadyRead.data(), alreadyRead.data(), alreadyRead.size(), options.step);
        out.Write(alreadyRead);
        // Each chunk is shifted in place just before it is written, in the cache that reading it
        // filled.
        ReadChunks(input, [&](std::span<char> chunk) {
            ShiftBytes(chunk.data(), chunk.data(), chunk.size(), options.step);
            out.Write({chunk.data(), chunk.size()});
            return true;
        });
        return;
    }
    ShiftUtf8(input, options.step, std::move(alreadyRead), out);
}

void ShiftOne(const std::string& path, const Options& options, ShiftedOutput& out) {
    InputFile input(path);
    ShiftInput(input, options, out);
}

int ShiftInputs(const Options& options, OutputFile& out, Troubles& troubles) {
    ShiftedOutput shifted(out, options.raw);
    ForEachInput(options, troubles, [&](const std::string& path) {
        ShiftOne(path, options, shifted);
        return true;
    });
    shifted.Finish();
    return StatusAfter(troubles, kDone);
}

} // namespace vridomat::cli
