// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"

#include "text_bridge.h"

namespace {

// Borrows the text's UTF-16 units without copying, so the text must outlive the view unchanged.
std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

AnsiText AnsiText::FromText(const QString& text) {
    return {vridomat::ToWindows1252(Units(text)), text};
}

QString AnsiText::ToText() const {
    // Measured from the same bytes and source as the conversion below, which must fill every unit:
    // the string starts uninitialised.
    QString text(static_cast<qsizetype>(vridomat::Utf16Length(bytes, Units(source))),
                 Qt::Uninitialized);
    vridomat::FromWindows1252(bytes, Units(source), reinterpret_cast<char16_t*>(text.data()));
    return text;
}
