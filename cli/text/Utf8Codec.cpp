// SPDX-License-Identifier: GPL-3.0-or-later
// One UTF-8 character read and written.
#include "text/Utf8Codec.h"

namespace vridomat::cli {

int DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead < 0xC2 || lead > 0xF4) {
        return -1; // a continuation byte, an overlong lead, or past U+10FFFF
    }
    if (lead < 0xE0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else {
        length = 4;
        codePoint = lead & 0x07;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= bytes.size()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(bytes[k]);
        if ((byte & 0xC0) != 0x80) {
            return -1;
        }
        // The second byte rules out the overlong forms, the surrogates and the code points past
        // U+10FFFF that the lead byte alone cannot.
        if (k == 1 && ((lead == 0xE0 && byte < 0xA0) || (lead == 0xED && byte > 0x9F) ||
                       (lead == 0xF0 && byte < 0x90) || (lead == 0xF4 && byte > 0x8F))) {
            return -1;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return static_cast<int>(length);
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace vridomat::cli
