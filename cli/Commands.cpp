// SPDX-License-Identifier: GPL-3.0-or-later
// The four things vridomat-cli does: shift, show every step, guess the step, check a step.
#include "Commands.h"

#include "ShownText.h"
#include "cp1252.h"
#include "guess/Guess.h"
#include "shift_table.h"
#include "step.h"
#include "stream/Characters.h"
#include "stream/Kernels.h"
#include "stream/ReadAhead.h"
#include "stream/StreamShifter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <span>
#include <string>

namespace vridomat::cli {

void Troubles::Report(const FileError& error) {
    std::cerr << "vridomat-cli: " << error.what() << '\n';
    any_ = true;
}

namespace {

std::vector<std::string> Inputs(const Options& options) {
    return options.files.empty() ? std::vector<std::string>{"-"} : options.files;
}

int StatusAfter(const Troubles& troubles, int status) {
    return troubles.Any() ? kTrouble : status;
}

// Reads each input with `readInput` until it returns false. An input that fails is reported
// and the next one read, unless the output is a file replaced all or nothing, which then keeps
// its old text. Returns whether any input was read: a report on none would only mislead.
bool ForEachInput(const Options& options, const OutputFile& out, Troubles& troubles,
                  const std::function<bool(const std::string&)>& readInput) {
    bool anyRead = false;
    for (const std::string& path : Inputs(options)) {
        try {
            const bool more = readInput(path);
            anyRead = true;
            if (!more) {
                break;
            }
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            troubles.Report(error);
        }
    }
    return anyRead;
}

// Passes each chunk of the input to `onChunk`, which may change it in place, until it returns
// false or the input ends, all on this thread.
void ReadChunksHere(InputFile& input, const std::function<bool(std::span<char>)>& onChunk) {
    // On a page of its own: the kernel copies into and out of whole pages faster (a twentieth of
    // the time of a raw shift from file to file on ext4).
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    constexpr std::size_t kPage = 4096;
    const std::unique_ptr<char[], Free> buffer(
        static_cast<char*>(std::aligned_alloc(kPage, kChunkSize)));
    if (!buffer) {
        throw std::bad_alloc();
    }
    for (;;) {
        const std::size_t count = input.Read(buffer.get(), kChunkSize);
        if (count == 0 || !onChunk({buffer.get(), count})) {
            return;
        }
    }
}

// The same, with a regular file read ahead on another thread while a chunk is worked on; a pipe
// or a terminal is read here, as what it brings is needed at once.
void ReadChunks(InputFile& input, const std::function<bool(std::span<char>)>& onChunk) {
    if (!input.IsRegular()) {
        ReadChunksHere(input, onChunk);
        return;
    }
    ReadAhead ahead(input);
    for (std::span<char> chunk = ahead.Next(); !chunk.empty() && onChunk(chunk);
         chunk = ahead.Next()) {
    }
}

constexpr std::uint64_t kWhole = UINT64_MAX; // no budget: the whole input

// Reads an input's characters until `onCharacter` returns false or `budget` bytes are used up;
// returns false when stopped so. What lies beyond is not looked at: invalid UTF-8 there is no
// fault of the input, however its bytes were split into chunks on the way. `kept`, when given,
// receives every byte read, beyond the budget too, for a pipe that cannot be read again.
bool ReadCharacters(InputFile& input, bool raw, std::uint64_t& budget, std::string* kept,
                    const std::function<bool(const Character&)>& onCharacter) {
    CharacterReader reader(raw, input.Name());
    bool more = budget > 0;
    ReadChunks(input, [&](std::span<char> chunk) {
        if (kept != nullptr) {
            kept->append(chunk.data(), chunk.size());
        }
        const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), budget));
        budget -= used;
        const bool valid = reader.Feed({chunk.data(), used},
                                       [&](const Character& c) { more = more && onCharacter(c); });
        if (!valid && more) {
            reader.InvalidUtf8();
        }
        more = more && budget > 0;
        return more;
    });
    if (more) {
        reader.Finish();
    }
    return more;
}

// Reads a whole input's characters as the reports show and count them: a UTF-8 byte-order mark
// first in it is no character of the text, as editors show it.
bool ReadTextCharacters(InputFile& input, bool raw,
                        const std::function<bool(const Character&)>& onCharacter) {
    std::uint64_t budget = kWhole;
    bool first = true;
    return ReadCharacters(input, raw, budget, nullptr, [&](const Character& c) {
        const bool byteOrderMark = first && !raw && c.codePoint == 0xFEFF;
        first = false;
        return byteOrderMark || onCharacter(c);
    });
}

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
void ShiftWholeFile(InputFile& input, std::int32_t step, OutputFile& out) {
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

// Shifts an input into `out` as it is read, after `alreadyRead`, the bytes of a pipe that were
// read before. Nothing of a regular file with invalid UTF-8 is left in the output; a pipe is
// written as it arrives, up to the invalid byte.
void ShiftInput(InputFile& input, const Options& options, OutputFile& out,
                std::string alreadyRead = {}) {
    if (const auto output = out.DirectFile(); output && input.WouldReadItsOwnOutput(*output)) {
        throw FileError(input.Name() + ": indatafilen är utdatafilen");
    }
    if (options.raw) {
        const StreamKernels& kernels = ChosenKernels();
        kernels.shiftRaw(alreadyRead.data(), alreadyRead.size(), options.step);
        out.Write(alreadyRead);
        // Each chunk is shifted just before it is written, in the cache that reading it filled,
        // all on this thread: a reader thread gains a little only where a core is free, and
        // loses a third where none is.
        ReadChunksHere(input, [&](std::span<char> chunk) {
            kernels.shiftRaw(chunk.data(), chunk.size(), options.step);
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

void ShiftOne(const std::string& path, const Options& options, OutputFile& out) {
    InputFile input(path);
    ShiftInput(input, options, out);
}

// --gissa reads this many characters from the beginning; far more than it needs. It reads no
// more than kSampleBytes of the inputs for them, so that a text with few characters of the code
// page (CJK, say) is not read to its end, nor held whole when it comes through a pipe.
constexpr std::size_t kSampleSize = std::size_t{1} << 14;
constexpr std::uint64_t kSampleBytes = std::uint64_t{1} << 20;

// Adds a character to the sample unless it is full; false once it is.
// A run of blanks (spaces, tabs, line breaks) adds only its first, so that a text that starts
// with pages of them still fills the sample with what it says.
bool AddToSample(std::string& sample, const Character& c) {
    const auto isBlank = [](int byte) {
        return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
    };
    const bool repeated =
        isBlank(c.byte) && !sample.empty() && isBlank(static_cast<unsigned char>(sample.back()));
    if (sample.size() < kSampleSize && c.byte != cp1252::kUnmapped && !repeated) {
        sample.push_back(static_cast<char>(c.byte));
    }
    return sample.size() < kSampleSize;
}

int CannotTell(const Guesses& guesses, const Troubles& troubles) {
    std::cerr << "vridomat-cli: texten räcker inte för en gissning: "
              << (guesses.characters == 0
                      ? "den har inga tecken i Windows-1252 utom blanktecken\n"
                      : "inget steg gör den till något som liknar svensk eller engelsk prosa\n");
    return StatusAfter(troubles, kCannotTell);
}

// An input as far as --gissa has read it for its sample. A file named on the command line is
// closed and opened again to be turned back, so that any number of them can be named; standard
// input and pipes stay open, with the bytes read from them.
struct SampledInput {
    std::unique_ptr<InputFile> input;
    std::string kept;
    bool failed = false;
};

// How many of the controls in a text turned back by `step` may be characters above 32 that the
// shift carried down to a control, which the step back leaves as they are: those the step would
// carry up past 32 again, were it not a control. Tabs and line breaks are left out: they are
// most often the text's own.
std::uint64_t CarriedDown(const std::array<std::uint64_t, 32>& controls, std::int32_t step) {
    std::uint64_t count = 0;
    for (std::int32_t byte = 0; byte < 32; ++byte) {
        const std::int32_t carried = byte + step;
        const bool fromAbove = carried > 32 || carried < 0;
        if (fromAbove && byte != '\t' && byte != '\n' && byte != '\r') {
            count += controls[static_cast<std::size_t>(byte)];
        }
    }
    return count;
}

// Guesses from the beginning of the inputs, then writes them whole, turned back by the best
// guess, as they are read: the guess needs only its sample, so a text of any size takes no
// more memory than that, and a pipe is turned back as it arrives. A guess that is not sure is
// not used: a wrong step would turn the whole text into nonsense.
int RestoreByGuess(const Options& options, OutputFile& out, Troubles& troubles) {
    const std::vector<std::string> paths = Inputs(options);
    std::vector<SampledInput> sampled;
    std::string sample;
    std::uint64_t budget = kSampleBytes;
    bool more = true;
    bool anyRead = false;
    for (std::size_t i = 0; i < paths.size() && more; ++i) {
        SampledInput& current = sampled.emplace_back();
        try {
            auto input = std::make_unique<InputFile>(paths[i]);
            // A regular file is read again from its start; a pipe only once.
            more = ReadCharacters(*input, options.raw, budget,
                                  input->IsRegular() ? nullptr : &current.kept,
                                  [&](const Character& c) { return AddToSample(sample, c); });
            if (paths[i] == "-" || !input->IsRegular()) {
                current.input = std::move(input);
            }
            anyRead = true;
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            troubles.Report(error);
            current.failed = true;
        }
    }
    if (!anyRead) {
        return kTrouble;
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses, troubles);
    }
    if (guesses.NearTie()) {
        std::cerr << "vridomat-cli: gissningen är osäker (steg " << guesses.ranked[0].step
                  << " och " << guesses.ranked[1].step
                  << " passar nästan lika bra), så texten återställs inte: välj steget med -s\n";
        return StatusAfter(troubles, kCannotTell);
    }
    Options back = options;
    back.step = guesses.ranked[0].step;
    out.CountControls();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        try {
            if (i >= sampled.size() || !sampled[i].input) {
                if (i >= sampled.size() || !sampled[i].failed) {
                    ShiftOne(paths[i], back, out);
                }
                continue;
            }
            InputFile& input = *sampled[i].input;
            if (input.IsRegular()) {
                input.Rewind();
            }
            ShiftInput(input, back, out, std::move(sampled[i].kept));
            sampled[i].input.reset();
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            troubles.Report(error);
        }
    }
    if (const std::uint64_t lost = CarriedDown(out.ControlsWritten(), back.step); lost > 0) {
        std::cerr << "vridomat-cli: texten har " << lost
                  << " styrtecken som kan vara tecken som flyttades ned till 32 eller lägre; "
                     "de kommer inte tillbaka\n";
        return StatusAfter(troubles, kCharactersLost);
    }
    return StatusAfter(troubles, kDone);
}

} // namespace

int ShiftInputs(const Options& options, OutputFile& out, Troubles& troubles) {
    ForEachInput(options, out, troubles, [&](const std::string& path) {
        ShiftOne(path, options, out);
        return true;
    });
    return StatusAfter(troubles, kDone);
}

int ShowAllSteps(const Options& options, OutputFile& out, Troubles& troubles) {
    constexpr std::size_t kShown = 200;
    std::vector<Character> head; // only byte and codePoint are kept
    bool lastWasCarriageReturn = false;
    const bool anyRead = ForEachInput(options, out, troubles, [&](const std::string& path) {
        InputFile input(path);
        return ReadTextCharacters(input, options.raw, [&](const Character& c) {
            // One line: a line break (CR LF counted once) and a tab read as one space.
            const bool lineFeedAfterReturn = c.byte == '\n' && lastWasCarriageReturn;
            lastWasCarriageReturn = c.byte == '\r';
            if (!lineFeedAfterReturn) {
                const bool space = c.byte == '\r' || c.byte == '\n' || c.byte == '\t';
                head.push_back(space ? Character{' ', U' ', {}}
                                     : Character{c.byte, c.codePoint, {}});
            }
            return head.size() < kShown;
        });
    });
    if (!anyRead) {
        return kTrouble;
    }
    // The input's last line break read as a space would only trail the line.
    while (!head.empty() && head.back().byte == ' ') {
        head.pop_back();
    }
    std::string report;
    // Every step the window's step box offers.
    for (std::int32_t step = kStepBox.minValue; step <= kStepBox.maxValue; ++step) {
        char lead[8];
        std::snprintf(lead, sizeof lead, "%3d  ", static_cast<int>(step));
        report += lead;
        const ShiftTable shifted = MakeShiftTable(step);
        for (const Character& c : head) {
            AppendShown(report, c.byte == cp1252::kUnmapped
                                    ? c.codePoint
                                    : shifted[static_cast<std::size_t>(c.byte)]);
        }
        report += '\n';
    }
    out.Write(report);
    return StatusAfter(troubles, kDone);
}

int GuessStep(const Options& options, OutputFile& out, Troubles& troubles) {
    if (options.restore) {
        return RestoreByGuess(options, out, troubles);
    }
    std::string sample;
    std::uint64_t budget = kSampleBytes;
    const bool anyRead = ForEachInput(options, out, troubles, [&](const std::string& path) {
        InputFile input(path);
        return ReadCharacters(input, options.raw, budget, nullptr,
                              [&](const Character& c) { return AddToSample(sample, c); });
    });
    if (!anyRead) {
        return kTrouble;
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses, troubles);
    }
    std::string report = "Steg  Poäng (högre är bättre)\n";
    for (std::size_t i = 0; i < 3; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %.2f\n", static_cast<int>(guesses.ranked[i].step),
                      guesses.Score(guesses.ranked[i]));
        report += line;
    }
    if (guesses.NearTie()) {
        report += "Osäkert: steg " + std::to_string(guesses.ranked[0].step) + " och " +
                  std::to_string(guesses.ranked[1].step) + " passar nästan lika bra.\n";
    }
    out.Write(report);
    return StatusAfter(troubles, kDone);
}

int CheckStep(const Options& options, OutputFile& out, Troubles& troubles) {
    constexpr int kListed = 10;
    std::uint64_t count = 0;
    std::string listing;
    const ShiftTable shifted = MakeShiftTable(options.step);
    const bool anyRead = ForEachInput(options, out, troubles, [&](const std::string& path) {
        const std::string name = path == "-" ? "standard in" : Printable(path);
        InputFile input(path);
        std::uint64_t line = 1;
        std::uint64_t column = 0;
        bool lastWasCarriageReturn = false;
        return ReadTextCharacters(input, options.raw, [&](const Character& c) {
            // A line ends at LF, CR LF or a CR alone, as --alla reads line breaks.
            if (c.byte == '\n' || c.byte == '\r') {
                if (c.byte == '\r' || !lastWasCarriageReturn) {
                    ++line;
                }
                lastWasCarriageReturn = c.byte == '\r';
                column = 0;
                return true;
            }
            lastWasCarriageReturn = false;
            ++column;
            if (c.byte <= 32) {
                return true; // unmapped characters and bytes that never move
            }
            // Bytes 0-32 stand for code points 0-32, so the code point is the byte here.
            const char16_t byte = shifted[static_cast<std::size_t>(c.byte)];
            if (byte <= 32 && count++ < kListed) {
                listing +=
                    "  " + name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": '";
                AppendShown(listing, c.codePoint);
                listing += "' blir byte " + std::to_string(byte) + "\n";
            }
            return true;
        });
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
