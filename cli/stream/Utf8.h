// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 as vridomat-cli reads it: chunk by chunk, strictly, with fast paths for common bytes.
#pragma once

#include "text/Utf8Codec.h"

#include <array>
#include <bit>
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
    // How many of the stream's first bytes are kept to tell UTF-16 and UTF-32 by.
    static constexpr std::size_t kHeadSize = 64;

    // Calls onCharacter(codePoint, bytes) for each complete character. Returns false at the first
    // invalid byte; ErrorOffset() then tells where it is, counted from the stream's start.
    template <typename OnCharacter> bool Feed(std::string_view chunk, OnCharacter&& onCharacter);
    bool Finish();
    std::uint64_t ErrorOffset() const { return errorOffset_; }
    // The name iconv knows the stream's encoding by when it is UTF-16 or UTF-32 rather than
    // UTF-8, or null: "UTF-32" or "UTF-16" when the stream starts with its byte-order mark
    // (FF FE 00 00 or 00 00 FE FF; FF FE or FE FF, which UTF-8 never holds); "UTF-16LE",
    // "UTF-16BE", "UTF-32LE" or "UTF-32BE" for a stream whose first 64 bytes (or all, when it is
    // shorter) hold a character of text in every second (fourth) byte and zeros in the others,
    // as Latin text in that form without the mark does. Such a stream is refused even when its
    // bytes would pass as UTF-8, zeros and all.
    const char* WideForm() const;
    // Keeps the stream's first bytes, which tell UTF-16 and UTF-32 from UTF-8; Feed and Check
    // call it, and a caller that feeds a chunk in parts calls it with the whole chunk first, then
    // stops when LooksWide().
    void NoteStart(std::string_view chunk) {
        if (headSize_ < head_.size() && consumed_ == headSize_) {
            NoteHead(chunk);
        }
    }
    bool LooksWide() const { return wide_ != nullptr; }
    // Whether a stream that starts with `start` may yet turn out UTF-16 or UTF-32 by its zeros:
    // false as soon as its bytes rule that out, as the first two letters of a UTF-8 text do.
    static bool MayStartWide(std::string_view start);

    // True while a character split by the last chunk's end waits for its other bytes.
    bool InsideCharacter() const { return !pending_.empty(); }
    // Counts `count` bytes of whole, valid characters that the caller has read itself.
    void Skip(std::size_t count) { consumed_ += count; }

private:
    bool Fail(std::uint64_t offset);
    void NoteHead(std::string_view chunk);
    // The form whose zeros the first `size` bytes of the stream hold, as WideForm names it
    // without a mark, or null.
    const char* WideOrder(std::size_t size) const;

    std::string pending_; // the start of a character split by the chunk's end
    std::uint64_t consumed_ = 0;
    std::uint64_t errorOffset_ = 0;
    std::array<unsigned char, kHeadSize> head_{}; // the stream's first bytes
    std::size_t headSize_ = 0;
    const char* wide_ = nullptr; // the form the whole head shows, once it is read
};

// Helpers for the fast paths over the common characters that Utf8Reader::Check and the
// shifter take before handing the rest to Feed. They look at eight bytes at a time, held in one
// 64-bit word read with memcpy.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

inline bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

inline std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    return word;
}

// How many of the word's bytes, from its first, are ASCII before the first that is not.
inline std::size_t LeadingAsciiBytes(std::uint64_t word) {
    const std::uint64_t high = word & kHighBits;
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}

// How many of the sixteen bytes from `bytes` are ASCII before the first that is not. Two words
// at a time halve the rounds of the fast paths, whose every round waits on the one before.
inline std::size_t LeadingAsciiBytes16(const char* bytes) {
    const std::size_t first = LeadingAsciiBytes(LoadWord(bytes));
    const std::size_t second = LeadingAsciiBytes(LoadWord(bytes + 8));
    return first < 8 ? first : 8 + second;
}

// The top bits of the word's first `count` bytes (at most eight).
inline std::uint64_t TopBitsOfFirst(std::size_t count) {
    if (count == 8) {
        return kHighBits;
    }
    const std::size_t bits = 8 * count;
    if constexpr (std::endian::native == std::endian::little) {
        return kHighBits & ((std::uint64_t{1} << bits) - 1);
    } else {
        return kHighBits & ~(~std::uint64_t{0} >> bits);
    }
}

// True when the two bytes from `lead` are a valid two-byte character, U+0080 to U+07FF.
inline bool IsTwoByteCharacter(unsigned char lead, unsigned char next) {
    return lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80;
}

// True when the two bytes from `lead` are a character from U+0080 to U+00FF: the Latin-1 letters
// (å, ä, ö, é ...) and the C1 controls.
inline bool IsLatin1Character(unsigned char lead, unsigned char next) {
    return (lead & 0xFE) == 0xC2 && (next & 0xC0) == 0x80;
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
    NoteStart(chunk);
    if (wide_ != nullptr) {
        return Fail(0);
    }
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
            const int length = DecodeUtf8(pending_, codePoint);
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
        const int length = DecodeUtf8(chunk.substr(i), codePoint);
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
