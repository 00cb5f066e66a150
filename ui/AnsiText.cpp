// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"

#include "cp1252.h"

#include <array>
#include <cstdint>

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
            const int byte = vridomat::cp1252::FromCodePoint(static_cast<char32_t>(unit));
            const bool kept = byte == vridomat::cp1252::kUnmapped || unit == kPlaceholder;
            bytes[unit] = static_cast<std::int16_t>(kept ? -1 : byte);
        }
        return bytes;
    }();
    return table;
}

constexpr std::array<char16_t, 256> kToUtf16 = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = vridomat::cp1252::ToCodePoint(static_cast<unsigned char>(b));
    }
    return table;
}();

bool PairStartsAt(const char16_t* units, qsizetype size, qsizetype i) {
    return QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
}

} // namespace

AnsiText AnsiText::FromText(const QString& text) {
    const auto& byteOfUnit = ByteOfUnit();
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    AnsiText result{std::string(static_cast<std::size_t>(text.size()), '\0'), text};
    char* out = result.bytes.data();
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = byteOfUnit[units[i]];
        if (byte >= 0) {
            out[length++] = static_cast<char>(byte);
            continue;
        }
        // A surrogate pair is one character, so one placeholder.
        i += PairStartsAt(units, text.size(), i) ? 1 : 0;
        out[length++] = kPlaceholder;
    }
    result.bytes.resize(length);
    return result;
}

QString AnsiText::ToText() const {
    if (source.isEmpty()) {
        QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(text.data());
        for (const char byte : bytes) {
            *out++ = kToUtf16[static_cast<unsigned char>(byte)];
        }
        return text;
    }
    // Each byte stands for one unit of the source, and a placeholder for a pair, two.
    QString text(source.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* units = reinterpret_cast<const char16_t*>(source.utf16());
    qsizetype from = 0;
    for (const char byte : bytes) {
        if (byte != kPlaceholder) {
            *out++ = kToUtf16[static_cast<unsigned char>(byte)];
            ++from;
            continue;
        }
        if (PairStartsAt(units, source.size(), from)) {
            *out++ = units[from++];
        }
        *out++ = units[from++];
    }
    return text;
}
