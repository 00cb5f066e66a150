// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the memory left holds what a box needs for a text.
#pragma once

#include <cstddef>
#include <functional>

class QString;

namespace vridomat::ui {

// Qt's text document has no way to report that memory ran out: an allocation that fails inside
// it can end the program with the user's text. So before a box takes a text, a trial allocation
// of what the document will need for it shows whether that memory is there; if not, this throws
// std::bad_alloc and the box is never touched.
void EnsureRoomToShow(const QString& text);

// What the document needs for a text, in bytes: two for each character of the text itself, room
// for its layout, and about half a kilobyte of bookkeeping for each line (measured with Qt 6.4).
std::size_t BytesToShow(const QString& text);

// The trial allocation, replaceable so that a test can make it fail; an empty function brings the
// real one back. It answers whether the given number of bytes could be had.
using AllocationTrial = std::function<bool(std::size_t bytes)>;
void ReplaceAllocationTrial(AllocationTrial trial);

} // namespace vridomat::ui
