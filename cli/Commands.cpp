// SPDX-License-Identifier: GPL-3.0-or-later
// The four things vridomat-cli does: shift, show every step, guess the step, check a step.
#include "Commands.h"

#include "Characters.h"
#include "Guess.h"
#include "RawBytes.h"
#include "ReadAhead.h"
#include "StreamShifter.h"
#include "cp1252.h"
#include "shift.h"
#include "step.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <span>
#include <string>

namespace vridomat::cli {

namespace {

std::vector<std::string> Inputs(const Options& options) {
    return options.files.empty() ? std::vector<std::string>{"-"} : options.files;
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

// Reads an input's characters, stopping early when `onCharacter` returns false.
void ReadCharacters(const std::string& path, bool raw,
                    const std::function<bool(const Character&)>& onCharacter) {
    InputFile input(path);
    CharacterReader reader(raw, input.Name());
    bool more = true;
    ReadChunks(input, [&](std::span<char> chunk) {
        if (!reader.Feed({chunk.data(), chunk.size()},
                         [&](const Character& c) { more = more && onCharacter(c); })) {
            reader.InvalidUtf8();
        }
        return more;
    });
    if (more) {
        reader.Finish();
    }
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

// Shifts an input into `out` as it is read, after `alreadyRead`, the bytes of a pipe that were
// read before. Invalid UTF-8 in a regular file is found before anything of it is written; a pipe
// is written as it arrives, up to the invalid byte.
void ShiftInput(InputFile& input, const Options& options, OutputFile& out,
                std::string alreadyRead = {}) {
    if (const auto output = out.DirectFile(); output && input.WouldReadItsOwnOutput(*output)) {
        throw FileError(input.Name() + ": indatafilen är utdatafilen");
    }
    if (!options.raw && !out.IsAtomic() && input.IsRegular()) {
        CheckUtf8(input);
    }
    if (options.raw) {
        ShiftRawBytes(alreadyRead.data(), alreadyRead.size(), options.step);
        out.Write(alreadyRead);
        // Each chunk is shifted just before it is written, in the cache that reading it filled,
        // all on this thread: a reader thread gains a little only where a core is free, and
        // loses a third where none is.
        ReadChunksHere(input, [&](std::span<char> chunk) {
            ShiftRawBytes(chunk.data(), chunk.size(), options.step);
            out.Write({chunk.data(), chunk.size()});
            return true;
        });
        return;
    }
    StreamShifter shifter(options.step, false, input.Name());
    out.Write(shifter.Shift({alreadyRead.data(), alreadyRead.size()}));
    ReadChunks(input, [&](std::span<char> chunk) {
        out.Write(shifter.Shift(chunk));
        if (shifter.Invalid()) {
            shifter.InvalidUtf8();
        }
        return true;
    });
    shifter.Finish();
}

void ShiftOne(const std::string& path, const Options& options, OutputFile& out) {
    InputFile input(path);
    ShiftInput(input, options, out);
}

// --gissa reads this many characters from the beginning; far more than it needs.
constexpr std::size_t kSampleSize = std::size_t{1} << 14;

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

int CannotTell(const Guesses& guesses) {
    std::cerr << "vridomat-cli: texten räcker inte för en gissning: "
              << (guesses.characters == 0
                      ? "den har inga tecken i Windows-1252 utom blanktecken\n"
                      : "inget steg gör den till något som liknar svensk eller engelsk prosa\n");
    return kCannotTell;
}

// An input as far as --gissa has read it for its sample: a file is read again from its start,
// a pipe goes on after the bytes kept from it.
struct SampledInput {
    std::unique_ptr<InputFile> input;
    std::string kept;
};

// Guesses from the beginning of the inputs, then writes them whole, turned back by the best
// guess, as they are read: the guess needs only its sample, so a text of any size takes no
// more memory than that, and a pipe is turned back as it arrives.
int RestoreByGuess(const Options& options, OutputFile& out) {
    const std::vector<std::string> paths = Inputs(options);
    std::vector<SampledInput> sampled;
    std::string sample;
    bool more = true;
    for (std::size_t i = 0; i < paths.size() && more; ++i) {
        SampledInput current{std::make_unique<InputFile>(paths[i]), {}};
        InputFile& input = *current.input;
        CharacterReader reader(options.raw, input.Name());
        ReadChunks(input, [&](std::span<char> chunk) {
            if (!input.IsRegular()) {
                current.kept.append(chunk.data(), chunk.size());
            }
            if (!reader.Feed({chunk.data(), chunk.size()},
                             [&](const Character& c) { more = more && AddToSample(sample, c); })) {
                reader.InvalidUtf8();
            }
            return more;
        });
        if (more) {
            reader.Finish();
        }
        sampled.push_back(std::move(current));
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses);
    }
    Options back = options;
    back.step = guesses.ranked[0].step;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i >= sampled.size()) {
            ShiftOne(paths[i], back, out);
            continue;
        }
        InputFile& input = *sampled[i].input;
        if (input.IsRegular()) {
            input.Rewind();
        }
        ShiftInput(input, back, out, std::move(sampled[i].kept));
        sampled[i].input.reset();
    }
    return kDone;
}

} // namespace

int ShiftInputs(const Options& options, OutputFile& out) {
    int status = kDone;
    for (const std::string& path : Inputs(options)) {
        try {
            ShiftOne(path, options, out);
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw; // the old file stays as it was
            }
            std::cerr << "vridomat-cli: " << error.what() << '\n';
            status = kTrouble;
        }
    }
    return status;
}

int ShowAllSteps(const Options& options, OutputFile& out) {
    constexpr std::size_t kShown = 200;
    std::vector<Character> head; // only byte and codePoint are kept
    bool lastWasCarriageReturn = false;
    for (const std::string& path : Inputs(options)) {
        if (head.size() == kShown) {
            break;
        }
        ReadCharacters(path, options.raw, [&](const Character& c) {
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
        for (const Character& c : head) {
            AppendShown(report, c.byte == cp1252::kUnmapped
                                    ? c.codePoint
                                    : cp1252::ToCodePoint(
                                          ShiftByte(static_cast<unsigned char>(c.byte), step)));
        }
        report += '\n';
    }
    out.Write(report);
    return kDone;
}

int GuessStep(const Options& options, OutputFile& out) {
    if (options.restore) {
        return RestoreByGuess(options, out);
    }
    std::string sample;
    for (const std::string& path : Inputs(options)) {
        if (sample.size() == kSampleSize) {
            break;
        }
        ReadCharacters(path, options.raw,
                       [&](const Character& c) { return AddToSample(sample, c); });
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses);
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
    return kDone;
}

int CheckStep(const Options& options, OutputFile& out) {
    constexpr int kListed = 10;
    std::uint64_t count = 0;
    std::string listing;
    for (const std::string& path : Inputs(options)) {
        const std::string name = path == "-" ? "standard in" : Printable(path);
        std::uint64_t line = 1;
        std::uint64_t column = 0;
        bool first = true;
        ReadCharacters(path, options.raw, [&](const Character& c) {
            // A UTF-8 byte-order mark is no character of the first line, as editors count.
            const bool byteOrderMark = first && !options.raw && c.codePoint == 0xFEFF;
            first = false;
            if (byteOrderMark) {
                return true;
            }
            ++column;
            if (c.byte == '\n') {
                ++line;
                column = 0;
                return true;
            }
            if (c.byte <= 32) {
                return true; // unmapped characters and bytes that never move
            }
            const unsigned char byte = ShiftByte(static_cast<unsigned char>(c.byte), options.step);
            if (byte <= 32 && count++ < kListed) {
                listing +=
                    "  " + name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": '";
                AppendShown(listing, c.codePoint);
                listing += "' blir byte " + std::to_string(byte) + "\n";
            }
            return true;
        });
    }
    const std::string step = std::to_string(options.step);
    if (count == 0) {
        out.Write("Med steg " + step + " förs inga tecken ned till 32 eller lägre.\n");
        return kDone;
    }
    out.Write("Med steg " + step + " förs " + std::to_string(count) +
              " tecken ned till 32 eller lägre; steget tillbaka återställer dem inte:\n" + listing +
              (count > kListed ? "  …\n" : ""));
    return kCharactersLost;
}

} // namespace vridomat::cli
