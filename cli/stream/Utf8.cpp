// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 read, checked and written, and characters shown safely in reports and messages.
#include "stream/Utf8.h"

#include <algorithm>
#include <cstring>

namespace vridomat::cli {

int Utf8Reader::Decode(std::string_view bytes, char32_t& codePoint) {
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

void Utf8Reader::NoteHead(std::string_view chunk) {
    const std::size_t taken = std::min(head_.size() - headSize_, chunk.size());
    std::memcpy(head_.data() + headSize_, chunk.data(), taken);
    headSize_ += taken;
    if (headSize_ == head_.size()) {
        utf16_ = Utf16Order(headSize_);
    }
}

namespace {

// Whether bytes could be the start of Latin text in UTF-16 without a byte-order mark, in either
// byte order: a zero in every second byte, and beside each zero a character a text holds, not a
// control. A text that Vridomat shifted can hold zeros too (ö moved ten places on is one), but
// hardly one at every second byte, with only characters of text between them.
struct Utf16Orders {
    bool little = true;
    bool big = true;
};

Utf16Orders PossibleUtf16Orders(const unsigned char* bytes, std::size_t size) {
    const auto textByte = [](unsigned char byte) {
        return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
    };
    Utf16Orders orders;
    for (std::size_t i = 0; i < size; ++i) {
        const bool odd = i % 2 == 1;
        const bool zero = bytes[i] == 0;
        orders.little = orders.little && (odd ? zero : textByte(bytes[i]));
        orders.big = orders.big && (odd ? textByte(bytes[i]) : zero);
    }
    return orders;
}

} // namespace

char Utf8Reader::Utf16Order(std::size_t size) const {
    // Two characters at least: one letter and a zero could be anything.
    if (size < 4) {
        return 0;
    }
    const Utf16Orders orders = PossibleUtf16Orders(head_.data(), size);
    return orders.little ? 'L' : orders.big ? 'B' : 0;
}

bool Utf8Reader::MayStartUtf16(std::string_view start) {
    const Utf16Orders orders = PossibleUtf16Orders(
        reinterpret_cast<const unsigned char*>(start.data()), std::min(start.size(), kHeadSize));
    return orders.little || orders.big;
}

const char* Utf8Reader::Utf16Form() const {
    // A stream shorter than the head, or a fault inside it, is told by the bytes there are.
    if (const char order = utf16_ != 0 ? utf16_ : Utf16Order(headSize_); order != 0) {
        return order == 'L' ? "UTF-16LE" : "UTF-16BE";
    }
    // The mark is two bytes, FF FE or FE FF; one of them alone starts many a Windows-1252 text
    // ("þetta", "ÿ"), which is told to use --rå as any other.
    const bool byteOrderMark = headSize_ >= 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) ||
                                                  (head_[0] == 0xFE && head_[1] == 0xFF));
    return byteOrderMark && errorOffset_ == 0 ? "UTF-16" : nullptr;
}

bool Utf8Reader::Fail(std::uint64_t offset) {
    errorOffset_ = offset;
    return false;
}

bool Utf8Reader::Finish() {
    if (utf16_ == 0 && headSize_ < head_.size()) {
        utf16_ = Utf16Order(headSize_); // a stream shorter than the head
    }
    if (utf16_ != 0) {
        return Fail(0);
    }
    if (pending_.empty()) {
        return true;
    }
    return Fail(consumed_ - pending_.size());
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
