// SPDX-License-Identifier: GPL-3.0-or-later
// The input pipeline every command reads through.
#include "commands/Inputs.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>

namespace vridomat::cli {

// Sets a flag that is not cleared again, so one failed input is enough for StatusAfter to replace
// the command's own status.
void Troubles::Report(const FileError& error) {
    std::cerr << "vridomat-cli: " << error.what() << '\n';
    any_ = true;
}

std::vector<std::string> Inputs(const Options& options) {
    return options.files.empty() ? std::vector<std::string>{"-"} : options.files;
}

int StatusAfter(const Troubles& troubles, int status) {
    return troubles.Any() ? kTrouble : status;
}

bool ForEachInput(const Options& options, Troubles& troubles,
                  const std::function<bool(const std::string&)>& readInput) {
    bool anyRead = false;
    for (const std::string& path : Inputs(options)) {
        try {
            const bool more = readInput(path);
            // Reached only when readInput returns: an input that throws halfway does not count as
            // read, one that stops early does.
            anyRead = true;
            if (!more) {
                break;
            }
        } catch (const FileError& error) {
            troubles.Report(error);
        }
    }
    return anyRead;
}

void ReadChunks(InputFile& input, const std::function<bool(std::span<char>)>& onChunk) {
    // On a page of its own: the kernel copies into and out of whole pages faster (a twentieth of
    // the time of a raw shift from file to file on ext4).
    struct Free {
        // Memory from aligned_alloc must go back through free; the default delete[] would be
        // undefined behaviour.
        void operator()(char* bytes) const { std::free(bytes); }
    };
    constexpr std::size_t kPage = 4096;
    // kChunkSize has to stay a multiple of kPage, as aligned_alloc requires.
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

bool ReadCharacters(InputFile& input, bool raw, std::uint64_t& budget, std::string* kept,
                    const std::function<bool(const Character&)>& onCharacter) {
    CharacterReader reader(raw, input.Name());
    bool more = budget > 0;
    ReadChunks(input, [&](std::span<char> chunk) {
        // Kept before the budget cuts the chunk, since RestoreByGuess must write these bytes too.
        if (kept != nullptr) {
            kept->append(chunk.data(), chunk.size());
        }
        // With 100 bytes of budget left and a chunk of 4096, only 100 are decoded and the budget
        // falls to 0.
        const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), budget));
        budget -= used;
        // Feed's callback cannot stop it, so once onCharacter has returned false, `more` keeps it
        // from being called for the rest of the chunk.
        const bool valid = reader.Feed({chunk.data(), used},
                                       [&](const Character& c) { more = more && onCharacter(c); });
        if (!valid && more) {
            reader.InvalidUtf8();
        }
        // An input exactly as long as the budget also ends here as stopped, not as read whole.
        more = more && budget > 0;
        return more;
    });
    // Skipped after a stop, where the budget may have cut a character in two.
    if (more) {
        reader.Finish();
    }
    return more;
}

bool ReadTextCharacters(InputFile& input, bool raw,
                        const std::function<bool(const Character&)>& onCharacter) {
    std::uint64_t budget = kWhole;
    bool first = true;
    return ReadCharacters(input, raw, budget, nullptr, [&](const Character& c) {
        // Only the first character is tested; a later U+FEFF reaches onCharacter.
        const bool byteOrderMark = first && !raw && c.codePoint == 0xFEFF;
        first = false;
        return byteOrderMark || onCharacter(c);
    });
}

} // namespace vridomat::cli
