// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 codec, one character at a time, below everything that reads or shows a text.
#pragma once

#include <string>
#include <string_view>

namespace vridomat::cli {

// Decodes the character at the start of `bytes`: its length, 0 when more bytes are needed,
// -1 when invalid. Overlong forms, surrogates and code points past U+10FFFF are invalid.
int DecodeUtf8(std::string_view bytes, char32_t& codePoint);

void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace vridomat::cli
