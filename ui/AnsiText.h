// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <vector>

// A box's text as the Windows-1252 bytes that the shift works on. A character that the code
// page cannot hold (Cyrillic, emoji, ...) is not lost or turned into '?': it keeps its place as
// one byte that the shift never moves and comes back unchanged when the bytes are turned into
// text again.
struct AnsiText {
    struct Kept {
        std::size_t position; // index into bytes
        QString characters;   // one character: one code unit, or a surrogate pair
    };

    std::string bytes;
    std::vector<Kept> kept; // in order of position

    static AnsiText FromText(QStringView text);
    QString ToText() const;
};
