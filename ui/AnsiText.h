// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// A box's text as the Windows-1252 bytes that the shift works on, through the core's bridge:
// characters that the code page cannot hold keep their place as placeholders and come back
// from the text the bytes were made from. That text is shared, not copied, so kept characters
// cost nothing beyond their placeholders.
struct AnsiText {
    std::string bytes;
    // The text that FromText made the bytes from, or empty for bytes made otherwise, whose
    // placeholders then stand for themselves. The shift changes no placeholder and no length,
    // so the two stay in step.
    QString source;

    static AnsiText FromText(const QString& text);
    QString ToText() const;
};
