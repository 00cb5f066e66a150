// SPDX-License-Identifier: GPL-3.0-or-later
// A trial allocation before a box takes a text, so that too large a text is refused whole.
#include "RoomForText.h"

#include <QString>

#include <cstdlib>
#include <limits>
#include <new>

namespace vridomat::ui {

namespace {

constexpr std::size_t kBytesPerCharacter = 16;
constexpr std::size_t kBytesPerLine = 512;

AllocationTrial& Trial() {
    static AllocationTrial trial;
    return trial;
}

// The block's pages are never touched: a large block is mapped and unmapped again, so the trial
// costs an address range for a moment, not memory.
bool CanAllocate(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::free(block);
    return block != nullptr;
}

} // namespace

std::size_t BytesToShow(const QString& text) {
    const auto characters = static_cast<std::size_t>(text.size());
    const auto lines = static_cast<std::size_t>(text.count(u'\n')) + 1;
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    if (characters > (kMost / 2) / kBytesPerCharacter || lines > (kMost / 2) / kBytesPerLine) {
        return kMost;
    }
    return characters * kBytesPerCharacter + lines * kBytesPerLine;
}

void EnsureRoomToShow(const QString& text) {
    const std::size_t bytes = BytesToShow(text);
    if (!(Trial() ? Trial()(bytes) : CanAllocate(bytes))) {
        throw std::bad_alloc();
    }
}

void ReplaceAllocationTrial(AllocationTrial trial) {
    Trial() = std::move(trial);
}

} // namespace vridomat::ui
