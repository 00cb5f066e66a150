#include "Commands.h"

#include "Characters.h"
#include "Guess.h"
#include "StreamShifter.h"
#include "shift.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <span>

namespace vridomat::cli {

namespace {

std::vector<std::string> Inputs(const Options& options) {
    return options.files.empty() ? std::vector<std::string>{"-"} : options.files;
}

// Passes each chunk of the input to `onChunk`, which may change it in place, until it returns
// false or the input ends.
void ReadChunks(InputFile& input, const std::function<bool(std::span<char>)>& onChunk) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
    for (;;) {
        const std::size_t count = input.Read(buffer.get(), kChunkSize);
        if (count == 0 || !onChunk({buffer.get(), count})) {
            return;
        }
    }
}

// Reads an input's characters, stopping early when `onCharacter` returns false.
void ReadCharacters(const std::string& path, bool raw,
                    const std::function<bool(const Character&)>& onCharacter) {
    InputFile input(path);
    CharacterReader reader(raw, input.Name());
    bool more = true;
    ReadChunks(input, [&](std::span<char> chunk) {
        reader.Feed({chunk.data(), chunk.size()},
                    [&](const Character& c) { more = more && onCharacter(c); });
        return more;
    });
    if (more) {
        reader.Finish();
    }
}

// Shifts an input chunk by chunk and hands each shifted piece to `write`.
void ShiftInto(InputFile& input, const Options& options,
               const std::function<void(std::string_view)>& write) {
    StreamShifter shifter(options.step, options.raw, input.Name());
    ReadChunks(input, [&](std::span<char> chunk) {
        write(shifter.Shift(chunk));
        return true;
    });
    shifter.Finish();
}

// Shifts one input so that nothing of it is written when it turns out not to be valid UTF-8:
// a file is checked before it is shifted; a pipe is shifted into a spool file first.
void ShiftWhole(const std::string& path, const Options& options, OutputFile& out) {
    InputFile input(path);
    const auto toOut = [&](std::string_view shifted) { out.Write(shifted); };
    if (options.raw || out.IsAtomic()) {
        ShiftInto(input, options, toOut); // a failed file output is never committed
        return;
    }
    if (input.Rewind()) {
        CharacterReader check(false, input.Name());
        ReadChunks(input, [&](std::span<char> chunk) {
            check.Feed({chunk.data(), chunk.size()}, [](const Character&) {});
            return true;
        });
        check.Finish();
        input.Rewind();
        ShiftInto(input, options, toOut);
        return;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> spool(std::tmpfile(), &std::fclose);
    if (!spool) {
        throw FileError("kan inte skapa en tillfällig fil: " + Reason(errno));
    }
    ShiftInto(input, options, [&](std::string_view shifted) {
        if (std::fwrite(shifted.data(), 1, shifted.size(), spool.get()) != shifted.size()) {
            throw FileError("kan inte skriva en tillfällig fil: " + Reason(errno));
        }
    });
    std::rewind(spool.get());
    std::string chunk(kChunkSize, '\0');
    while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), spool.get())) {
        out.Write(std::string_view(chunk.data(), count));
    }
}

// How a character is shown in a report: C0 controls and DEL as their visible symbols, C1
// controls as U+FFFD, so that nothing in a shifted text can act on the terminal.
void AppendShown(std::string& line, char32_t codePoint) {
    if (codePoint < 32 || codePoint == 127) {
        AppendUtf8(line, codePoint == 127 ? 0x2421 : 0x2400 + codePoint);
    } else if (codePoint >= 0x80 && codePoint < 0xA0) {
        AppendUtf8(line, 0xFFFD);
    } else {
        AppendUtf8(line, codePoint);
    }
}

} // namespace

int ShiftInputs(const Options& options, OutputFile& out) {
    int status = 0;
    for (const std::string& path : Inputs(options)) {
        try {
            ShiftWhole(path, options, out);
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            std::cerr << "vridomat-cli: " << error.what() << '\n';
            status = 1;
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
    for (std::int32_t step = -10; step <= 10; ++step) {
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
    return 0;
}

int GuessStep(const Options& options, OutputFile& out) {
    constexpr std::size_t kSampleSize = std::size_t{1} << 16;
    std::string sample;
    for (const std::string& path : Inputs(options)) {
        if (sample.size() == kSampleSize) {
            break;
        }
        ReadCharacters(path, options.raw, [&](const Character& c) {
            if (c.byte != cp1252::kUnmapped) {
                sample.push_back(static_cast<char>(c.byte));
            }
            return sample.size() < kSampleSize;
        });
    }
    const std::vector<StepGuess> guesses = GuessSteps(sample);
    std::string report = "Steg  Poäng (högre är bättre)\n";
    for (std::size_t i = 0; i < 3; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %.2f\n", static_cast<int>(guesses[i].step),
                      guesses[i].score);
        report += line;
    }
    out.Write(report);
    return 0;
}

int CheckStep(const Options& options, OutputFile& out) {
    constexpr int kListed = 10;
    std::uint64_t count = 0;
    std::string listing;
    for (const std::string& path : Inputs(options)) {
        const std::string name = path == "-" ? "standard in" : path;
        std::uint64_t line = 1;
        std::uint64_t column = 0;
        ReadCharacters(path, options.raw, [&](const Character& c) {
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
        return 0;
    }
    out.Write("Med steg " + step + " förs " + std::to_string(count) +
              " tecken ned till 32 eller lägre; steget tillbaka återställer dem inte:\n" + listing +
              (count > kListed ? "  …\n" : ""));
    return 1;
}

} // namespace vridomat::cli
