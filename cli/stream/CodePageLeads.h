// SPDX-License-Identifier: GPL-3.0-or-later
// Where Windows-1252's characters past ASCII lie in UTF-8, worked out from the code page's table.
#pragma once

#include "cp1252.h"

#include <array>
#include <cstddef>

namespace vridomat::cli {

// The fast paths for other scripts copy a character as it stands unless the code page has it;
// they tell the code page's characters by their first UTF-8 bytes: the lead byte of a two-byte
// character, or the lead and second byte of a three-byte one. A character under such bytes that
// the code page lacks (U+0080, say) is left to the full reader, which keeps it as well.
struct CodePageLeads {
    std::array<bool, 256> twoByteLead{};
    // Every three-byte character of the code page (the typographic marks, the euro, the trade
    // mark) lies under this one lead, told apart by the second byte.
    unsigned char threeByteLead = 0;
    std::array<bool, 256> threeByteSecond{};
};

namespace detail {

constexpr CodePageLeads FindCodePageLeads() {
    CodePageLeads leads;
    for (int byte = 0x80; byte < 256; ++byte) {
        const char16_t codePoint = cp1252::ToCodePoint(static_cast<unsigned char>(byte));
        if (codePoint < 0x800) {
            leads.twoByteLead[0xC0 | (codePoint >> 6)] = true;
        } else {
            const auto lead = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            // A second lead would need a test of its own in every fast path.
            if (leads.threeByteLead != 0 && leads.threeByteLead != lead) {
                throw "the code page's three-byte characters lie under more than one lead";
            }
            leads.threeByteLead = lead;
            leads.threeByteSecond[0x80 | ((codePoint >> 6) & 0x3F)] = true;
        }
    }
    return leads;
}

// The bytes that are set in `set`, as a list that the vector paths compare a block with.
template <std::size_t kCount>
constexpr std::array<unsigned char, kCount> Listed(const std::array<bool, 256>& set) {
    std::array<unsigned char, kCount> list{};
    std::size_t count = 0;
    for (std::size_t byte = 0; byte < set.size(); ++byte) {
        if (set[byte]) {
            list[count++] = static_cast<unsigned char>(byte);
        }
    }
    return list;
}

constexpr std::size_t CountOf(const std::array<bool, 256>& set) {
    std::size_t count = 0;
    for (const bool in : set) {
        count += in ? 1 : 0;
    }
    return count;
}

} // namespace detail

inline constexpr CodePageLeads kCodePageLeads = detail::FindCodePageLeads();

inline constexpr auto kCodePageTwoByteLeads =
    detail::Listed<detail::CountOf(kCodePageLeads.twoByteLead)>(kCodePageLeads.twoByteLead);
inline constexpr auto kCodePageThreeByteSeconds =
    detail::Listed<detail::CountOf(kCodePageLeads.threeByteSecond)>(kCodePageLeads.threeByteSecond);

} // namespace vridomat::cli
