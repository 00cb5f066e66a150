// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own messages, in the Swedish every front-end shows them in.
#pragma once

#include <string_view>

namespace vridomat::messages {

// A text too large for the memory left: a box refuses it and keeps what it held.
inline constexpr std::u16string_view kOutOfMemory = u"Minnet räcker inte för den här texten.";

// What a screen reader says once a command has run, where nothing on the screen says it.
inline constexpr std::u16string_view kConverted = u"Texten är konverterad.";
inline constexpr std::u16string_view kCopied = u"Kopierat.";
inline constexpr std::u16string_view kNothingToCopy = u"Ingenting är markerat i Ändrad text.";
inline constexpr std::u16string_view kPasted = u"Inklistrat.";
inline constexpr std::u16string_view kNothingToPaste = u"Urklipp har ingen text.";
inline constexpr std::u16string_view kErased = u"Textrutorna är tömda.";

} // namespace vridomat::messages
