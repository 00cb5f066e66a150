// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"

#include "cp1252.h"

#include <array>

namespace {

// Stands in for a kept character. Being a control character, it is one that no shift moves.
constexpr char kPlaceholder = '\x1A';

constexpr std::array<char16_t, 256> kToUtf16 = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = vridomat::cp1252::ToCodePoint(static_cast<unsigned char>(b));
    }
    return table;
}();

} // namespace

AnsiText AnsiText::FromText(QStringView text) {
    AnsiText result;
    result.bytes.resize(static_cast<std::size_t>(text.size()));
    char* out = result.bytes.data();
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out[length++] = static_cast<char>(unit);
            continue;
        }
        const int byte = vridomat::cp1252::FromCodePoint(unit);
        if (byte != vridomat::cp1252::kUnmapped) {
            out[length++] = static_cast<char>(byte);
            continue;
        }
        const bool pair =
            QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        result.kept.push_back({length, text.sliced(i, pair ? 2 : 1).toString()});
        out[length++] = kPlaceholder;
        i += pair ? 1 : 0;
    }
    result.bytes.resize(length);
    return result;
}

QString AnsiText::ToText() const {
    qsizetype size = static_cast<qsizetype>(bytes.size());
    for (const Kept& k : kept) {
        size += k.characters.size() - 1;
    }
    QString text(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    std::size_t from = 0;
    const auto copyBytesUpTo = [&](std::size_t end) {
        for (; from < end; ++from) {
            *out++ = kToUtf16[static_cast<unsigned char>(bytes[from])];
        }
    };
    for (const Kept& k : kept) {
        copyBytesUpTo(k.position);
        for (const QChar c : k.characters) {
            *out++ = c.unicode();
        }
        ++from;
    }
    copyBytesUpTo(bytes.size());
    return text;
}
