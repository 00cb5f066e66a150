#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits the prose model of `vridomat-cli --gissa` and writes it as cli/guess/ProseTables.inc.

The model counts, in Swedish and in English text (see corpus.py for where it comes from), how
often each Windows-1252 byte above 32 occurs and how often it follows each other byte; bytes up
to 32 (spaces, line breaks, controls) count as one, the word boundary. A tenth of the text is
counted once more in capitals. Run it from anywhere,
again whenever corpus.py changes, and commit its output:

    python3 cli/guess/prose/fit.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

BOUNDARY = 32


def counts(texts):
    singles = [0] * 256
    pairs = {}
    for text in texts:
        previous = BOUNDARY
        for byte in corpus.windows_1252(text):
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


def with_capitals(texts):
    """The texts, and every tenth of them again in capitals: headings, warnings and licence
    terms are written so, and messages and manuals have too few of them to learn from."""
    return texts + [text.upper() for text in texts[::10]]


def main():
    parts = ["// SPDX-License-Identifier: GPL-3.0-or-later",
             "// Made by cli/guess/prose/fit.py from Debian's Swedish and English messages and manual",
             "// pages (see cli/guess/prose/corpus.py); edit that, not this.", ""]
    for language, name in (("sv", "Swedish"), ("en", "English")):
        singles, pairs = counts(with_capitals(corpus.fitting_texts(language)))
        parts.append(table(name, singles, pairs))
        parts.append("")
    output = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ProseTables.inc")
    with open(output, "w", encoding="ascii") as file:
        file.write("\n".join(parts))


if __name__ == "__main__":
    main()
