// SPDX-License-Identifier: GPL-3.0-or-later
// The step grammar, clamping, and the step box's value and typing rules.
#include "step.h"

#include <string>

namespace vridomat {

namespace {

// Starting from `base` makes a character that is no digit fail the last test, just as a digit too
// large for the base does: 'a' is 10, so it counts in base 16 but gives -1 in base 10.
int DigitValue(char c, int base) noexcept {
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// The digits up to the end of the text as one number, or nothing when a character is no digit
// or the number passes `limit`.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base,
                                        std::uint64_t limit) noexcept {
    // A bare sign or prefix, such as "-" or "$", ends up here and is no number.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // Testing the limit after each digit keeps `value` within 32 bits before the next
        // multiplication, so a long run of digits cannot wrap the 64-bit sum.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

std::size_t HexPrefixLength(std::string_view text) noexcept {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return 1;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return 2;
    }
    return 0;
}

} // namespace

std::optional<std::int32_t> ReadStep(std::string_view text) noexcept {
    while (text.starts_with(' ')) {
        text.remove_prefix(1);
    }
    if (const std::size_t prefix = HexPrefixLength(text); prefix > 0) {
        const auto value = ReadDigits(text.substr(prefix), 16, 0xFFFFFFFFu);
        if (!value) {
            return std::nullopt;
        }
        // The bits are kept and the sign follows from them: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // The negative side reaches one further: "-2147483648" is read, "2147483648" is not.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const auto value = ReadDigits(text, 10, limit);
    if (!value) {
        return std::nullopt;
    }
    // Negated in 64 bits, since 2147483648 does not fit in an int32_t before the minus.
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                              : static_cast<std::int64_t>(*value));
}

std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue) noexcept {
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

std::int32_t ReadStepBox(std::u16string_view text, std::int32_t minValue) {
    // Units outside ASCII stay 0x7F, which ReadStep refuses anywhere. Merely narrowing them would
    // let U+0131 pass as '1' (0x31).
    std::string ascii(text.size(), '\x7F');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) {
            ascii[i] = static_cast<char>(text[i]);
        }
    }
    return ReadStep(ascii).value_or(minValue);
}

bool StepBoxTakes(char32_t typed, char32_t decimalSeparator) noexcept {
    if (typed < 0x20 || typed == 0x7F) {
        return typed != U'\r';
    }
    // Judges one character without its neighbours, so "1-" can still be typed; ReadStepBox then
    // falls back to the smallest value.
    return (typed >= U'0' && typed <= U'9') || typed == U'+' || typed == U'-' ||
           typed == decimalSeparator;
}

} // namespace vridomat
