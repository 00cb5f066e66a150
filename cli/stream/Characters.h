// SPDX-License-Identifier: GPL-3.0-or-later
// An input's characters, UTF-8 or raw Windows-1252, with their bytes as they stand.
#pragma once

#include "cp1252.h"
#include "files/Files.h"
#include "stream/Utf8.h"

#include <string>
#include <string_view>

namespace vridomat::cli {

// One character of an input: its Windows-1252 byte, or cp1252::kUnmapped for a character the
// code page cannot hold, which is then kept as it is.
struct Character {
    int byte;
    char32_t codePoint;
    std::string_view bytes; // as it stands in the input
};

// Reads an input's characters chunk by chunk: UTF-8 text, or in raw mode Windows-1252 bytes.
class CharacterReader {
public:
    CharacterReader(bool raw, std::string name) : raw_(raw), name_(std::move(name)) {}

    // Whether a stream's first bytes tell UTF-16 and UTF-32 from UTF-8 (at most
    // Utf8Reader::kHeadSize are needed).
    static bool StartTellsWide(std::string_view start) {
        return start.size() >= Utf8Reader::kHeadSize || !Utf8Reader::MayStartWide(start);
    }

    // Passes each whole character of `chunk` on; false at invalid UTF-8, after the characters
    // before it.
    template <typename OnCharacter> bool Feed(std::string_view chunk, OnCharacter&& onCharacter);
    // Throws FileError when the input ended inside a character, or reads as UTF-16 or UTF-32.
    void Finish();
    // The same, saying false instead of throwing; InvalidUtf8() then tells why.
    bool EndsWhole() { return raw_ || utf8_.Finish(); }
    // For a caller's own fast path over the common characters (UTF-8 only).
    bool InsideCharacter() const { return utf8_.InsideCharacter(); }
    void Skip(std::size_t count) { utf8_.Skip(count); }
    void NoteStart(std::string_view chunk) { utf8_.NoteStart(chunk); }
    bool LooksWide() const { return utf8_.LooksWide(); }
    // Whether the input, found faulty, is said to be UTF-16 or UTF-32 (by its first bytes).
    bool ReadsWide() const { return utf8_.WideForm() != nullptr; }
    // Where the invalid UTF-8 starts, counted from the stream's start.
    std::uint64_t ErrorOffset() const { return utf8_.ErrorOffset(); }
    // Throws FileError naming the input and the byte offset of the invalid UTF-8.
    [[noreturn]] void InvalidUtf8() const;

private:
    bool raw_;
    std::string name_;
    Utf8Reader utf8_;
};

template <typename OnCharacter>
bool CharacterReader::Feed(std::string_view chunk, OnCharacter&& onCharacter) {
    if (raw_) {
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const auto byte = static_cast<unsigned char>(chunk[i]);
            onCharacter(Character{byte, cp1252::ToCodePoint(byte), chunk.substr(i, 1)});
        }
        return true;
    }
    return utf8_.Feed(chunk, [&](char32_t codePoint, std::string_view bytes) {
        onCharacter(Character{cp1252::FromCodePoint(codePoint), codePoint, bytes});
    });
}

} // namespace vridomat::cli
