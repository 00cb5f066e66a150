#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits the prose model of `vridomat-cli --gissa` and writes it as cli/guess/ProseTables.inc.

The model counts, in Swedish and in English text (see corpus.py for where it comes from), how
often each Windows-1252 letter or other byte above 32 occurs and how often it follows each other
byte, both in small letters: whether a letter is a capital says how a text is written, not its
language, and --gissa weighs that apart. Bytes up to 32 (spaces, line breaks, controls) count as
one, the word boundary. Run it from anywhere, again whenever corpus.py changes, and commit its
output:

    python3 cli/guess/prose/fit.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

BOUNDARY = 32


# The capitals of Windows-1252 whose small letter is not 32 places on: Š, Œ, Ž and Ÿ.
OTHER_CAPITALS = {0x8A: 0x9A, 0x8C: 0x9C, 0x8E: 0x9E, 0x9F: 0xFF}


def small_letter(byte):
    if 0x41 <= byte <= 0x5A or (0xC0 <= byte <= 0xDE and byte != 0xD7):
        return byte + 32
    return OTHER_CAPITALS.get(byte, byte)


def counts(texts):
    singles = [0] * 256
    pairs = {}
    for text in texts:
        previous = BOUNDARY
        for byte in map(small_letter, corpus.windows_1252(text)):
            if byte > BOUNDARY:
                singles[byte] += 1
                pairs[(previous, byte)] = pairs.get((previous, byte), 0) + 1
            previous = byte if byte > BOUNDARY else BOUNDARY
    return singles, pairs


def table(name, singles, pairs):
    lines = [f"constexpr std::array<std::uint32_t, 256> k{name}Singles = {{"]
    for start in range(0, 256, 12):
        lines.append("    " + ", ".join(str(n) for n in singles[start:start + 12]) + ",")
    lines.append("};")
    lines.append(f"constexpr PairCount k{name}Pairs[] = {{")
    entries = [f"{{{a}, {b}, {n}}}" for (a, b), n in sorted(pairs.items())]
    for start in range(0, len(entries), 6):
        lines.append("    " + ", ".join(entries[start:start + 6]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    parts = ["// SPDX-License-Identifier: GPL-3.0-or-later",
             "// Made by cli/guess/prose/fit.py from Debian's Swedish and English messages and manual",
             "// pages (see cli/guess/prose/corpus.py), in small letters; edit that, not this.", ""]
    for language, name in (("sv", "Swedish"), ("en", "English")):
        singles, pairs = counts(corpus.fitting_texts(language))
        parts.append(table(name, singles, pairs))
        parts.append("")
    output = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ProseTables.inc")
    with open(output, "w", encoding="ascii") as file:
        file.write("\n".join(parts))


if __name__ == "__main__":
    main()
