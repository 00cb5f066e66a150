// SPDX-License-Identifier: GPL-3.0-or-later
// How a text from outside is shown on the terminal.
#include "text/ShownText.h"

#include "control_pictures.h"
#include "text/Utf8Codec.h"

namespace vridomat::cli {

void AppendShown(std::string& line, char32_t codePoint) {
    // C0 and DEL are taken first, so the next branch has only the C1 range left to catch: ESC
    // (0x1B) becomes U+241B, while 0x9B becomes U+FFFD.
    if (HasControlPicture(codePoint)) {
        AppendUtf8(line, ControlPicture(codePoint));
    } else if (codePoint >= 0x80 && codePoint < 0xA0) {
        AppendUtf8(line, 0xFFFD);
    } else {
        AppendUtf8(line, codePoint);
    }
}

std::string Printable(std::string_view bytes) {
    std::string shown;
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        int length = DecodeUtf8(bytes, codePoint);
        // Both a cut character (0) and an invalid one (-1) use up exactly one byte, so the loop
        // always advances and a valid character right after is still found. A text ending in E2 82
        // shows two U+FFFD.
        if (length <= 0) {
            codePoint = 0xFFFD;
            length = 1;
        }
        AppendShown(shown, codePoint);
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return shown;
}

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    quoted += Printable(path);
    quoted += '\'';
    return quoted;
}

} // namespace vridomat::cli
