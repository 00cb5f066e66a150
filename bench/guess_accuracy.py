#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often the first guess of `vridomat-cli --gissa` is right, beside BSD `caesar`.

Cuts real Swedish and English text that the model was not fitted on (program messages, manual
pages and, in English, licence texts; see cli/guess/prose/corpus.py) into pieces of 8 to 512
characters, shifts each by several of the 255 non-zero steps (all of them over the pieces) and
counts the first guesses that name the step back. caesar, which guesses the rotation of the
letters a-z only with an English model, gets the same pieces with their letters rotated within
the alphabet. Prints a table in percent.

    python3 bench/guess_accuracy.py [BUILD-FOLDER]      (after scripts/setup bench and a build)
"""

import os
import random
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "cli", "prose"))
import corpus  # noqa: E402

LENGTHS = [8, 16, 32, 64, 128, 512]
PIECES = 300           # per language and length
STEPS_PER_PIECE = 5
CAESAR = "/usr/games/caesar"
LETTERS = set("åäöÅÄÖéÉüÜ".encode("cp1252"))


def pieces(language, length, rng):
    """Pieces of the measuring text, each starting at the beginning of a word. A piece without a
    letter (a rule of asterisks, a run of digits) is no Swedish or English to recognise and is
    drawn again."""
    kinds = corpus.evaluation_sources(language)
    streams = [b"\n".join(corpus.windows_1252(t) for t in texts) for texts in kinds.values()]
    found = []
    while len(found) < PIECES:
        stream = streams[len(found) % len(streams)]
        start = rng.randrange(0, max(1, len(stream) - length))
        while start > 0 and stream[start - 1] > 32:
            start -= 1
        piece = stream[start:start + length]
        if any(chr(b).isalpha() for b in piece if b < 128) or any(b in LETTERS for b in piece):
            found.append(piece)
    return found


def our_accuracy(build, cases):
    program = os.path.join(build, "bench", "guess_cases")
    lines = "".join(f"{step}\t{piece.hex()}\n" for step, piece in cases)
    answers = subprocess.run([program], input=lines, capture_output=True, text=True,
                             check=True).stdout.split()
    return 100.0 * answers.count("1") / len(answers)


def rotate_letters(piece, rotation):
    out = bytearray(piece)
    for i, b in enumerate(out):
        if 97 <= b <= 122:
            out[i] = 97 + (b - 97 + rotation) % 26
        elif 65 <= b <= 90:
            out[i] = 65 + (b - 65 + rotation) % 26
    return bytes(out)


def caesar_accuracy(texts):
    right = 0
    for i, piece in enumerate(texts):
        rotated = rotate_letters(piece, i % 25 + 1)
        guessed = subprocess.run([CAESAR], input=rotated, capture_output=True).stdout
        right += guessed == piece
    return 100.0 * right / len(texts)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    rng = random.Random(2026)
    with_caesar = os.path.exists(CAESAR)
    header = "language  program        " + "".join(f"{n:>7}" for n in LENGTHS)
    print(header)
    for language, name in (("sv", "Swedish"), ("en", "English")):
        ours, theirs = [], []
        for length in LENGTHS:
            texts = pieces(language, length, rng)
            cases = []
            for i, piece in enumerate(texts):
                for j in range(STEPS_PER_PIECE):
                    cases.append(((i * STEPS_PER_PIECE + j) % 255 + 1, piece))
            ours.append(our_accuracy(build, cases))
            if with_caesar:
                theirs.append(caesar_accuracy(texts))
        print(f"{name:<9} vridomat-cli   " + "".join(f"{a:7.1f}" for a in ours))
        if with_caesar:
            print(f"{'':<9} caesar         " + "".join(f"{a:7.1f}" for a in theirs))


if __name__ == "__main__":
    main()
