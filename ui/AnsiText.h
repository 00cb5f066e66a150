// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// A box's text as the Windows-1252 bytes that the shift works on. A character that the code
// page cannot hold (Cyrillic, emoji, ...) is not lost or turned into '?': it keeps its place as
// one placeholder byte that the shift never moves, and comes back unchanged when the bytes are
// turned into text again, read from the text the bytes were made from. That text is shared, not
// copied, so kept characters cost nothing beyond their placeholders.
struct AnsiText {
    std::string bytes;
    // The text that FromText made the bytes from, or empty for bytes made otherwise, whose
    // placeholders then stand for themselves. The shift changes no placeholder and no length,
    // so the two stay in step.
    QString source;

    static AnsiText FromText(const QString& text);
    QString ToText() const;
};
