// SPDX-License-Identifier: GPL-3.0-or-later
#include "step.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Empty text is refused, which is how a prefix or a sign without digits after it fails.
bool AllOf(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

// The step grammar read another way, with the C library's converters, as the oracle.
std::optional<std::int32_t> ReadStepByStrtol(std::string text) {
    // If the text is all spaces, the search gives npos and the erase empties it, so it is refused
    // further down.
    text.erase(0, text.find_first_not_of(' '));
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        const std::string p = prefix;
        if (text.compare(0, p.size(), p) == 0) {
            const std::string digits = text.substr(p.size());
            // Checked before the conversion, because strtoull would itself accept leading blanks,
            // a sign or another 0x.
            if (!AllOf(digits, "0123456789abcdefABCDEF")) {
                return std::nullopt;
            }
            // The converters set errno on overflow but do not clear it on success, so an old
            // ERANGE would refuse a good number.
            errno = 0;
            const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 16);
            if (errno == ERANGE || value > 0xFFFFFFFFull) {
                return std::nullopt;
            }
            // The 32 bits are kept as they are, so FFFFFFFF becomes -1.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
    }
    // A sign is looked for after the prefixes, so "-$A" arrives here and fails on the dollar sign.
    const std::size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (!AllOf(text.substr(signLength), "0123456789")) {
        return std::nullopt;
    }
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) {
        // strtol stops at a 0 byte; the grammar refuses it like any other character.
        if (vridomat::ReadStep(text)) {
            std::abort();
        }
        return 0;
    }
    // The optionals are equal when both are empty or both hold the same number, so a text refused
    // by one reader alone also aborts.
    if (vridomat::ReadStep(text) != ReadStepByStrtol(text)) {
        std::abort();
    }
    return 0;
}
