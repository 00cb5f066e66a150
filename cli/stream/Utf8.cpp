// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 read chunk by chunk and checked, and UTF-16 and UTF-32 told from it.
#include "stream/Utf8.h"

#include <algorithm>
#include <cstring>

namespace vridomat::cli {

void Utf8Reader::NoteHead(std::string_view chunk) {
    const std::size_t taken = std::min(head_.size() - headSize_, chunk.size());
    std::memcpy(head_.data() + headSize_, chunk.data(), taken);
    headSize_ += taken;
    if (headSize_ == head_.size()) {
        wide_ = WideOrder(headSize_);
    }
}

namespace {

// Latin text in UTF-16 or UTF-32 without a byte-order mark, in either byte order: in each unit
// of two or four bytes, a character a text holds (not a control) in its low byte and zeros in
// the others. A text that Vridomat shifted can hold zeros too (ö moved ten places on is one),
// but hardly in every unit, with only characters of text between them.
struct WideOrder {
    const char* name;
    std::size_t unit;
    bool littleEndian;
};
constexpr WideOrder kWideOrders[] = {
    {"UTF-32LE", 4, true}, {"UTF-32BE", 4, false}, {"UTF-16LE", 2, true}, {"UTF-16BE", 2, false}};

// The byte-order marks of UTF-32, little-endian and big-endian: four bytes that UTF-8 reads as
// a fault, or as two zeros and a fault.
constexpr std::array<std::array<unsigned char, 4>, 2> kUtf32Marks = {
    {{0xFF, 0xFE, 0, 0}, {0, 0, 0xFE, 0xFF}}};

// Whether `bytes` agree with a mark of UTF-32 as far as either goes.
bool AgreesWithUtf32Mark(const unsigned char* bytes, std::size_t size) {
    return std::any_of(kUtf32Marks.begin(), kUtf32Marks.end(), [&](const auto& mark) {
        return std::equal(bytes, bytes + std::min(size, mark.size()), mark.begin());
    });
}

bool Holds(const WideOrder& order, const unsigned char* bytes, std::size_t size) {
    const auto textByte = [](unsigned char byte) {
        return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t place = i % order.unit;
        const bool low = order.littleEndian ? place == 0 : place == order.unit - 1;
        if (low ? !textByte(bytes[i]) : bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

const char* Utf8Reader::WideOrder(std::size_t size) const {
    if (size >= 4 && AgreesWithUtf32Mark(head_.data(), size)) {
        return "UTF-32";
    }
    for (const auto& order : kWideOrders) {
        // Two characters at least: one letter and a zero could be anything.
        if (size >= 2 * order.unit && Holds(order, head_.data(), size)) {
            return order.name;
        }
    }
    return nullptr;
}

bool Utf8Reader::MayStartWide(std::string_view start) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(start.data());
    const std::size_t size = std::min(start.size(), kHeadSize);
    return AgreesWithUtf32Mark(bytes, size) ||
           std::any_of(std::begin(kWideOrders), std::end(kWideOrders),
                       [&](const auto& order) { return Holds(order, bytes, size); });
}

const char* Utf8Reader::WideForm() const {
    // A stream shorter than the head, or a fault inside it, is told by the bytes there are.
    if (const char* order = wide_ != nullptr ? wide_ : WideOrder(headSize_)) {
        return order;
    }
    // The mark of UTF-16 is two bytes, FF FE or FE FF; one of them alone starts many a
    // Windows-1252 text ("þetta", "ÿ"), which is told to use --rå as any other.
    const bool byteOrderMark = headSize_ >= 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) ||
                                                  (head_[0] == 0xFE && head_[1] == 0xFF));
    return byteOrderMark && errorOffset_ == 0 ? "UTF-16" : nullptr;
}

bool Utf8Reader::Fail(std::uint64_t offset) {
    errorOffset_ = offset;
    return false;
}

bool Utf8Reader::Finish() {
    if (wide_ == nullptr && headSize_ < head_.size()) {
        wide_ = WideOrder(headSize_); // a stream shorter than the head
    }
    if (wide_ != nullptr) {
        return Fail(0);
    }
    if (pending_.empty()) {
        return true;
    }
    return Fail(consumed_ - pending_.size());
}

} // namespace vridomat::cli
