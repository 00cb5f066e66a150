#include "StepValue.h"

#include <optional>

namespace {

int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = base;
    if (u >= u'0' && u <= u'9') {
        value = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
        value = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
        value = u - u'A' + 10;
    }
    return value < base ? value : -1;
}

// The digits up to the end of the text as one number, or nothing when a character is no digit
// or the number passes `limit`.
std::optional<std::uint64_t> ReadDigits(QStringView digits, int base, std::uint64_t limit) {
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

qsizetype HexPrefixLength(QStringView text) {
    if (text.startsWith(u'$') || text.startsWith(u'x', Qt::CaseInsensitive)) {
        return 1;
    }
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        return 2;
    }
    return 0;
}

} // namespace

std::int32_t ReadStepValue(QStringView text, std::int32_t fallback) {
    while (text.startsWith(u' ')) {
        text = text.sliced(1);
    }
    if (const qsizetype prefix = HexPrefixLength(text); prefix > 0) {
        const auto value = ReadDigits(text.sliced(prefix), 16, 0xFFFFFFFFu);
        return value ? static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)) : fallback;
    }
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) {
        text = text.sliced(1);
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const auto value = ReadDigits(text, 10, limit);
    if (!value) {
        return fallback;
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                              : static_cast<std::int64_t>(*value));
}

std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue) {
    if (minValue != maxValue) {
        if (value < minValue) {
            return minValue;
        }
        if (value > maxValue) {
            return maxValue;
        }
    }
    return static_cast<std::int32_t>(value);
}
