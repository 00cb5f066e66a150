// SPDX-License-Identifier: GPL-3.0-or-later
// The message for invalid UTF-8, and the end of an input's characters.
#include "Characters.h"

namespace vridomat::cli {

void CharacterReader::InvalidUtf8() const {
    if (utf8_.ErrorOffset() == 0 && utf8_.StartsAsUtf16()) {
        throw FileError(name_ + " är UTF-16, inte UTF-8: gör om den först, till exempel med "
                                "'iconv -f UTF-16 -t UTF-8'");
    }
    throw FileError("ogiltig UTF-8 i " + name_ + " vid byte " +
                    std::to_string(utf8_.ErrorOffset()) + " (en Windows-1252-fil läses med --rå)");
}

void CharacterReader::Finish() {
    if (!raw_ && !utf8_.Finish()) {
        InvalidUtf8();
    }
}

} // namespace vridomat::cli
