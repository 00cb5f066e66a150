// SPDX-License-Identifier: GPL-3.0-or-later
// The shift itself: each input shifted into the output as it is read.
#include "commands/Shift.h"

#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "shift.h"
#include "stream/ReadAhead.h"
#include "stream/StreamShifter.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vridomat::cli {

namespace {

// Checks that a regular file is valid UTF-8 all through, so that nothing of it is written when
// it is not.
void CheckUtf8(InputFile& input) {
    CharacterReader check(false, input.Name());
    ReadChunks(input, [&](std::span<char> chunk) {
        if (!check.Check({chunk.data(), chunk.size()})) {
            check.InvalidUtf8();
        }
        return true;
    });
    check.Finish();
    input.Rewind();
    input.ReadNoMoreThanLastPass();
}

// Shifts a UTF-8 input as it is read, after `alreadyRead`, handing each piece of the shifted
// text to `write`. At invalid UTF-8 the text before it is handed on, then FileError thrown.
void ShiftUtf8(InputFile& input, std::int32_t step, std::string alreadyRead,
               const std::function<void(std::string_view)>& write) {
    StreamShifter shifter(step, input.Name());
    const auto put = [&](std::string_view shifted) {
        write(shifted);
        if (shifter.Invalid()) {
            shifter.InvalidUtf8();
        }
        return true;
    };
    put(shifter.Shift(alreadyRead));
    if (!input.IsRegular()) {
        ReadChunksHere(input, [&](std::span<char> chunk) { return put(shifter.Shift(chunk)); });
        put(shifter.Finish());
        return;
    }
    // A regular file is shifted on the thread that reads it, in the cache the read filled, and
    // written here; the shifter is this thread's again once that thread is done.
    ReadAhead ahead(input, [&](std::span<char> chunk, std::string& room) {
        const std::string_view shifted = shifter.Shift(chunk, room);
        return ReadAhead::Worked{shifted, shifter.Invalid()};
    });
    while (!ahead.Next().empty()) {
        const ReadAhead::Worked& worked = ahead.WorkedOnLast();
        write(worked.text);
        if (worked.last) {
            shifter.InvalidUtf8();
        }
    }
    put(shifter.Finish());
}

// How large a regular file may be for its shifted text to be held back until it is read to its
// end, where what is written cannot be taken back. A character becomes at most three bytes, so
// its text takes at most three times that.
constexpr std::size_t kHeldBack = std::size_t{4} << 20;
constexpr std::size_t kHeldBackText = 3 * kHeldBack;

// Shifts a regular file in one pass, checking its UTF-8 as it goes, and leaves nothing of it in
// the output when it turns out invalid (or cannot be read) part-way: a file written at its end
// is cut back to where this text began; a pipe or a terminal gets the text only once the file
// is read to its end. One pass also gives the files of /proc, which change between two reads,
// one consistent text.
void ShiftWholeFile(InputFile& input, std::int32_t step, ShiftedOutput& out) {
    const auto write = [&](std::string_view text) { out.Write(text); };
    if (const auto mark = out.TakeBackMark()) {
        try {
            ShiftUtf8(input, step, {}, write);
        } catch (const FileError&) {
            out.TakeBackTo(*mark);
            throw;
        }
        return;
    }
    if (input.Size() > kHeldBack) {
        // Too large to hold: checked whole, then read again and shifted.
        CheckUtf8(input);
        ShiftUtf8(input, step, {}, write);
        if (input.ShorterThanLastPass()) {
            throw FileError(input.Name() +
                            " blev kortare medan den lästes: det skrivna är inte hela texten");
        }
        return;
    }
    std::string held;
    bool holding = true;
    ShiftUtf8(input, step, {}, [&](std::string_view text) {
        if (!holding) {
            out.Write(text);
            return;
        }
        held += text;
        // A file that grows past what it said while it is read goes on as a pipe does.
        if (held.size() > kHeldBackText) {
            out.Write(held);
            std::string().swap(held);
            holding = false;
        }
    });
    out.Write(held);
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
        // Each chunk is shifted just before it is written, in the cache that reading it filled,
        // all on this thread: a reader thread gains a little only where a core is free, and
        // loses a third where none is.
        ReadChunksHere(input, [&](std::span<char> chunk) {
            ShiftBytes(chunk.data(), chunk.data(), chunk.size(), options.step);
            out.Write({chunk.data(), chunk.size()});
            return true;
        });
        return;
    }
    // A file replaced all or nothing keeps its old text whenever the run fails.
    if (input.IsRegular() && !out.IsAtomic()) {
        ShiftWholeFile(input, options.step, out);
        return;
    }
    ShiftUtf8(input, options.step, std::move(alreadyRead),
              [&](std::string_view text) { out.Write(text); });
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
