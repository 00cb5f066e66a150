// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_bridge.h"

#include "control_pictures.h"
#include "cp1252.h"

#include <array>
#include <cstdint>

namespace vridomat {

namespace {

// Stands in for a kept character. Being a control character, it is one that no shift moves.
constexpr char kPlaceholder = '\x1A';

// For every UTF-16 code unit, its Windows-1252 byte, or -1 where the character must be kept:
// the code page has no such character, or it is the placeholder's own. One look-up a unit keeps
// texts of other scripts as quick to convert as Latin ones.
const std::array<std::int16_t, 0x10000>& ByteOfUnit() {
    static const auto table = [] {
        std::array<std::int16_t, 0x10000> bytes{};
        for (std::size_t unit = 0; unit < bytes.size(); ++unit) {
            const int byte = cp1252::FromCodePoint(static_cast<char32_t>(unit));
            const bool kept = byte == cp1252::kUnmapped || unit == kPlaceholder;
            bytes[unit] = static_cast<std::int16_t>(kept ? -1 : byte);
        }
        return bytes;
    }();
    return table;
}

constexpr std::array<char16_t, 256> kToUtf16 = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = cp1252::ToCodePoint(static_cast<unsigned char>(b));
    }
    return table;
}();

constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool PairStartsAt(std::u16string_view units, std::size_t i) {
    return IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
}

} // namespace

std::string ToWindows1252(std::u16string_view text) {
    const auto& byteOfUnit = ByteOfUnit();
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int byte = byteOfUnit[text[i]];
        if (byte >= 0) {
            bytes[length++] = static_cast<char>(byte);
            continue;
        }
        i += PairStartsAt(text, i) ? 1 : 0;
        bytes[length++] = kPlaceholder;
    }
    bytes.resize(length);
    return bytes;
}

std::size_t Utf16Length(std::string_view bytes, std::u16string_view source) {
    return source.empty() ? bytes.size() : source.size();
}

void FromWindows1252(std::string_view bytes, std::u16string_view source, char16_t* out) {
    if (source.empty()) {
        for (const char byte : bytes) {
            *out++ = kToUtf16[static_cast<unsigned char>(byte)];
        }
        return;
    }
    // Each byte stands for one unit of the source, and a placeholder for a pair, two.
    std::size_t from = 0;
    for (const char byte : bytes) {
        if (byte != kPlaceholder) {
            *out++ = kToUtf16[static_cast<unsigned char>(byte)];
            ++from;
            continue;
        }
        if (PairStartsAt(source, from)) {
            *out++ = source[from++];
        }
        *out++ = source[from++];
    }
}

bool ShownAsPicture(std::u16string_view text, std::size_t i) {
    const char16_t c = text[i];
    if (c == u'\t' || !HasControlPicture(c)) {
        return false;
    }
    const bool pairStart = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    const bool pairEnd = c == u'\n' && i > 0 && text[i - 1] == u'\r';
    return !pairStart && !pairEnd;
}

} // namespace vridomat
