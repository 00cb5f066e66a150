// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vridomat::cli {

// Splits a UTF-8 stream into characters, chunk by chunk: a character whose bytes are split
// between two chunks is completed from the next one. Overlong forms, surrogates and code points
// past U+10FFFF are invalid, as is a stream that ends inside a character.
class Utf8Reader {
public:
    // Calls onCharacter(codePoint, bytes) for each complete character. Returns false at the first
    // invalid byte; ErrorOffset() then tells where it is, counted from the stream's start.
    template <typename OnCharacter> bool Feed(std::string_view chunk, OnCharacter&& onCharacter);
    // Checks a chunk as Feed does, passing nothing on: the first pass over a file, kept cheap
    // for the common characters.
    bool Check(std::string_view chunk);
    bool Finish();
    std::uint64_t ErrorOffset() const { return errorOffset_; }
    // True while a character split by the last chunk's end waits for its other bytes.
    bool InsideCharacter() const { return !pending_.empty(); }
    // Counts `count` bytes of whole, valid characters that the caller has read itself.
    void Skip(std::size_t count) { consumed_ += count; }

private:
    // Decodes the character at the start of `bytes`: its length, 0 when more bytes are needed,
    // -1 when invalid.
    static int Decode(std::string_view bytes, char32_t& codePoint);
    bool Fail(std::uint64_t offset);

    std::string pending_; // the start of a character split by the chunk's end
    std::uint64_t consumed_ = 0;
    std::uint64_t errorOffset_ = 0;
};

void AppendUtf8(std::string& out, char32_t codePoint);

// Helpers for the fast paths over the common characters that Utf8Reader::Check and the
// shifter take before handing the rest to Feed.
inline bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// True when the eight bytes from `at` are all ASCII.
inline bool IsAsciiWord(std::string_view bytes, std::size_t at) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t word = 0;
    if (at + 8 > bytes.size()) {
        return false;
    }
    std::memcpy(&word, bytes.data() + at, 8);
    return (word & kHighBits) == 0;
}

// The end of the one character that starts at `at`, as far as its continuation bytes go: what
// a fast path hands to Feed, which completes, finishes or refuses it.
inline std::size_t OneCharacterEnd(std::string_view bytes, std::size_t at) {
    std::size_t end = at + 1;
    while (end < bytes.size() && end < at + 4 && IsContinuation(bytes[end])) {
        ++end;
    }
    return end;
}

template <typename OnCharacter>
bool Utf8Reader::Feed(std::string_view chunk, OnCharacter&& onCharacter) {
    std::size_t i = 0;
    if (!pending_.empty()) {
        const std::uint64_t start = consumed_ - pending_.size();
        for (;;) {
            if (i == chunk.size()) {
                consumed_ += i;
                return true;
            }
            pending_.push_back(chunk[i++]);
            char32_t codePoint = 0;
            const int length = Decode(pending_, codePoint);
            if (length < 0) {
                return Fail(start);
            }
            if (length > 0) {
                onCharacter(codePoint, std::string_view(pending_));
                pending_.clear();
                break;
            }
        }
    }
    while (i < chunk.size()) {
        const auto byte = static_cast<unsigned char>(chunk[i]);
        if (byte < 0x80) {
            onCharacter(char32_t{byte}, chunk.substr(i, 1));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int length = Decode(chunk.substr(i), codePoint);
        if (length < 0) {
            return Fail(consumed_ + i);
        }
        if (length == 0) {
            pending_.assign(chunk.substr(i));
            break;
        }
        onCharacter(codePoint, chunk.substr(i, static_cast<std::size_t>(length)));
        i += static_cast<std::size_t>(length);
    }
    consumed_ += chunk.size();
    return true;
}

} // namespace vridomat::cli
