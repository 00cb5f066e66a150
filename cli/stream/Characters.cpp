// SPDX-License-Identifier: GPL-3.0-or-later
// The message for invalid UTF-8, and the end of an input's characters.
#include "stream/Characters.h"

namespace vridomat::cli {

void CharacterReader::InvalidUtf8() const {
    if (const char* form = utf8_.WideForm()) {
        throw FileError(name_ + " är " + form +
                        ", inte UTF-8: gör om den först, till exempel med "
                        "'iconv -f " +
                        form + " -t UTF-8'");
    }
    throw FileError("ogiltig UTF-8 i " + name_ + " vid byte " +
                    std::to_string(utf8_.ErrorOffset()) + " (en Windows-1252-fil läses med --rå)");
}

void CharacterReader::Finish() {
    if (!EndsWhole()) {
        InvalidUtf8();
    }
}

} // namespace vridomat::cli
