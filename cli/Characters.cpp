// SPDX-License-Identifier: GPL-3.0-or-later
#include "Characters.h"

namespace vridomat::cli {

// Turns a failed UTF-8 check into a FileError with the input's name and the byte offset; raw input
// skips the check at its end.
void CharacterReader::InvalidUtf8() const {
    throw FileError("ogiltig UTF-8 i " + name_ + " vid byte " +
                    std::to_string(utf8_.ErrorOffset()) + " (en Windows-1252-fil läses med --rå)");
}

void CharacterReader::Finish() {
    if (!raw_ && !utf8_.Finish()) {
        InvalidUtf8();
    }
}

} // namespace vridomat::cli
