// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"

#include <cstdint>
#include <cstdlib>

// The window's bridge loses nothing either way: any bytes come back from their text, and any
// text, unpaired surrogates included, comes back from its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const AnsiText fromBytes{bytes, {}};
    const AnsiText back = AnsiText::FromText(fromBytes.ToText());
    if (back.bytes != bytes) {
        std::abort();
    }

    const QString text(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    if (AnsiText::FromText(text).ToText() != text) {
        std::abort();
    }
    return 0;
}
