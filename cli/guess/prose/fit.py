#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits the prose model of `vridomat-cli --gissa` and writes it as cli/guess/ProseTables.inc.

The model counts, in Swedish and in English text (see corpus.py for where it comes from), how
often each Windows-1252 byte above 32 follows each pair of bytes before it, all in small
letters: whether a letter is a capital says how a text is written, not its language, and
--gissa weighs that apart. Bytes up to 32 (spaces, line breaks, controls) count as one, the
word boundary, and a run of them as one; that a word ends after two bytes is counted as well, as
a boundary following them. Run it from anywhere, again whenever corpus.py changes, and commit its
output:

    python3 cli/guess/prose/fit.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

BOUNDARY = 32
# The largest count a triple keeps: more tells the model nothing new.
MOST = 65535


# The capitals of Windows-1252 whose small letter is not 32 places on: Š, Œ, Ž and Ÿ.
OTHER_CAPITALS = {0x8A: 0x9A, 0x8C: 0x9C, 0x8E: 0x9E, 0x9F: 0xFF}


def small_letter(byte):
    if 0x41 <= byte <= 0x5A or (0xC0 <= byte <= 0xDE and byte != 0xD7):
        return byte + 32
    return OTHER_CAPITALS.get(byte, byte)


def counts(texts):
    """How often each triple of bytes occurs: two bytes and the one that follows them."""
    triples = {}
    for text in texts:
        first = second = BOUNDARY
        for byte in map(small_letter, corpus.windows_1252(text)):
            byte = max(byte, BOUNDARY)
            if byte == BOUNDARY and second == BOUNDARY:
                continue
            triples[(first, second, byte)] = triples.get((first, second, byte), 0) + 1
            first, second = second, byte
    return triples


def table(name, triples):
    """The triples in order, each as first << 16 | second << 8 | byte, and their counts apart."""
    keys = sorted(triples)
    lines = [f"constexpr std::uint32_t k{name}Triples[] = {{"]
    for start in range(0, len(keys), 10):
        lines.append("    " + ", ".join(str(a << 16 | b << 8 | c)
                                        for a, b, c in keys[start:start + 10]) + ",")
    lines.append("};")
    lines.append(f"constexpr std::uint16_t k{name}TripleCounts[] = {{")
    for start in range(0, len(keys), 20):
        lines.append("    " + ", ".join(str(min(triples[key], MOST))
                                        for key in keys[start:start + 20]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    parts = ["// SPDX-License-Identifier: GPL-3.0-or-later",
             "// Made by cli/guess/prose/fit.py from Debian's Swedish and English messages, manual",
             "// pages, a guide and a dictionary (see cli/guess/prose/corpus.py), in small letters;",
             "// edit that, not this.", ""]
    for language, name in (("sv", "Swedish"), ("en", "English")):
        parts.append(table(name, counts(corpus.fitting_texts(language))))
        parts.append("")
    output = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ProseTables.inc")
    with open(output, "w", encoding="ascii") as file:
        file.write("\n".join(parts))


if __name__ == "__main__":
    main()
