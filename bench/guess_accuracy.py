#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How often `vridomat-cli --gissa` names the right step, is unsure, or is sure of a wrong one.

The texts are Swedish and English that the prose model was never fitted on: the messages and
manual pages of other Debian packages than the fit reads (named below; scripts/setup bench
installs them) and, in English, licence texts. Pieces of 8 to 64 characters, each starting at
a word, are measured in lower case, in sentence case and in capitals, shifted by the window's
steps (-10 to 10) and by all 255 other steps than 0. Number tables and hex dumps, which are no
prose, are measured the same way: for them any sure answer but the right one is a fault.

Each cell is three shares in percent: right / unsure ("Osäkert" or nothing to go on) / wrong
(sure of another step). With several build folders the same cases go to each, side by side.

A piece of letters and blanks only, all in small letters or all in capitals, has a case twin: in
capitals shifted by s it is byte for byte the same text in small letters shifted by s + 32, so
no guess can be right on both; it names the one its priors favour (the window's steps, then
small letters). Below a row, "tvillingar" gives the share of such cases per cell and "utan
tvillingar" the answers on the other cases alone, those that hold a digit or a sign and so
read differently in the other case ("MÖTE KL 14.30", not "möte kl QTNSP").

    python3 bench/guess_accuracy.py [BUILD-FOLDER ...]     (after scripts/setup bench and a build
                                                            of the guess_cases target)
"""

import os
import random
import re
import string
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "cli", "guess", "prose"))
import corpus  # noqa: E402

# Packages of other authors than those the fit reads: their Swedish translations (and the English
# originals in them), their manual pages in both languages.
CATALOGS = ["apt", "libapt-pkg6.0", "adduser", "shadow", "procps-ng", "psmisc", "systemd",
            "Linux-PAM", "xz", "man-db", "polkit-1", "PackageKit", "appstream", "glib20",
            "gnupg2", "git"]
MANUALS = ["apropos", "man", "manpath", "whatis", "lexgrog", "chage", "chsh", "passwd", "newgrp",
           "expiry", "free", "ps", "pgrep", "kill", "uptime", "watch", "fuser", "killall",
           "pstree", "peekfd", "fakeroot", "faked"]
LICENCES = ["/usr/share/common-licenses/Apache-2.0", "/usr/share/common-licenses/MPL-2.0",
            "/usr/share/common-licenses/Artistic"]

LENGTHS = [8, 12, 16, 24, 32, 64]
NOT_PROSE_LENGTHS = [8, 12, 16, 32, 64, 512, 4096]
PIECES = int(os.environ.get("PIECES", 600))  # per language, letter case, steps and length
WINDOW = [step for step in range(-10, 11)]
ALL = [step for step in range(-127, 129) if step != 0]
# One step past the window, where a text in capitals reads almost as well in small letters by
# the window's step 32 places off ("KOM HIT!" as "kom hitA").
PAST_WINDOW = [40]


def sources(language):
    """The measuring texts of a language, each kind as one stream, blanks run together."""
    kinds = [[text for name in CATALOGS for text in corpus.catalog_texts(name, language)],
             corpus.manuals(language, MANUALS)]
    if language == "en":
        kinds.append([open(path, encoding="utf-8").read() for path in LICENCES])
    return [re.sub(r"\s+", " ", "\n".join(texts)) for texts in kinds if texts]


def lower_case(text):
    return text.lower()


def sentence_case(text):
    """Small letters, with a capital at the piece's start and after a full stop, ! or ?."""
    small = text.lower()
    return re.sub(r"(^|[.!?] )(\w)", lambda m: m.group(1) + m.group(2).upper(), small)


def capitals(text):
    return text.upper()


CASES = [("gemener", lower_case), ("meningar", sentence_case), ("VERSALER", capitals)]


def pieces(streams, length, letter_case, rng):
    """Pieces of `length` characters in Windows-1252, each starting at a word; a piece without a
    letter (a rule of asterisks, a run of digits) is no prose to recognise and is drawn again."""
    found = []
    while len(found) < PIECES:
        stream = streams[len(found) % len(streams)]
        start = rng.randrange(0, max(1, len(stream) - 4 * length))
        while start > 0 and not stream[start - 1].isspace():
            start -= 1
        piece = corpus.windows_1252(letter_case(stream[start:start + 4 * length]))[:length]
        if len(piece) == length and any(chr(b).isalpha() for b in piece):
            found.append(piece)
    return found


def number_table(length, rng):
    rows = []
    while sum(len(row) for row in rows) < length:
        cells = [rng.choice([str(rng.randrange(0, 100000)), f"{rng.uniform(-1000, 1000):.2f}",
                             str(rng.randrange(-50, 50))]) for _ in range(rng.randrange(2, 7))]
        rows.append("  ".join(cells) + "\n")
    return "".join(rows)[:length].encode("ascii")


def hex_dump(length, rng):
    """As xxd and od -t x1 write them, of random bytes."""
    lines, offset = [], 0
    style = rng.choice(["xxd", "od"])
    while sum(len(line) for line in lines) < length:
        data = bytes(rng.randrange(256) for _ in range(16))
        if style == "xxd":
            words = " ".join(data[i:i + 2].hex() for i in range(0, 16, 2))
            shown = "".join(chr(b) if 32 < b < 127 else "." for b in data)
            lines.append(f"{offset:08x}: {words}  {shown}\n")
        else:
            lines.append(f"{offset:07o} " + " ".join(f"{b:02x}" for b in data) + "\n")
        offset += 16
    return "".join(lines)[:length].encode("ascii")


def counting(length, rng):
    """seq 1 N | tr '\\n' ' ', from a random start."""
    first = rng.randrange(1, 1000)
    text = " ".join(str(n) for n in range(first, first + length))
    return text[:length].encode("ascii")


def password(length, rng):
    """A password as a generator draws it: letters, digits and signs alike."""
    alphabet = string.ascii_letters + string.digits + "!#$%&()*+,-./:;<=>?@[]^_{|}~"
    return "".join(rng.choice(alphabet) for _ in range(length)).encode("ascii")


NOT_PROSE = [("taltabell", number_table), ("hexdump", hex_dump), ("seq", counting),
             ("lösenord", password)]


def answers(build, cases):
    program = os.path.join(build, "bench", "guess_cases")
    lines = "".join(f"{step}\t{piece.hex()}\n" for step, piece in cases)
    said = subprocess.run([program], input=lines, capture_output=True, text=True,
                          check=True).stdout.split()
    return [100.0 * said.count(kind) / len(said) for kind in ("right", "unsure", "wrong")]


SMALL_WITH_CAPITAL = set(range(0x61, 0x7B)) | (set(range(0xE0, 0xFF)) - {0xF7})
CAPITAL_WITH_SMALL = {b - 32 for b in SMALL_WITH_CAPITAL}
BLANKS = set(b" \t\n\r")


def case_twin(case):
    """Whether a piece shifted by its step reads, 32 steps on, as the same letters in the other
    case. A sign that the step carries down to a blank (":" by -49 to a tab) is a blank under
    every step, and so no longer tells the two apart."""
    step, piece = case
    kept = {byte for byte in piece if byte > 32 and (byte + step) % 256 not in BLANKS}
    return bool(kept) and (kept <= SMALL_WITH_CAPITAL or kept <= CAPITAL_WITH_SMALL)


def with_steps(texts, steps):
    return [(steps[i % len(steps)], text) for i, text in enumerate(texts)]


def row(label, builds, cases_by_length):
    for build in builds:
        cells = []
        for cases in cases_by_length:
            if not cases:
                cells.append(f"{'-':>16}")
                continue
            right, unsure, wrong = answers(build, cases)
            cells.append(f"{right:5.1f}/{unsure:4.1f}/{wrong:4.1f}")
        print(f"{label:<30} {os.path.basename(os.path.normpath(build)):<10} " + " ".join(cells))
        label = ""


def main():
    builds = sys.argv[1:] or [os.path.join(here, "..", "build")]
    print("right / unsure / wrong, in percent of", PIECES, "pieces a cell")
    print(f"{'':<41}" + " ".join(f"{n:>16}" for n in LENGTHS))
    for language in ("sv", "en"):
        streams = sources(language)
        for case_name, letter_case in CASES:
            rng = random.Random(f"{language} {case_name}")
            texts = [pieces(streams, length, letter_case, rng) for length in LENGTHS]
            for steps_name, steps in (("fönstret", WINDOW), ("alla 255", ALL), ("+40", PAST_WINDOW)):
                cases = [with_steps(t, steps) for t in texts]
                row(f"{language} {case_name} {steps_name}", builds, cases)
                twins = [sum(map(case_twin, c)) / len(c) for c in cases]
                if max(twins) > 0:
                    print(f"{'  tvillingar':<41}" + " ".join(f"{100 * t:15.1f}%" for t in twins))
                    row("  utan tvillingar", builds,
                        [[case for case in c if not case_twin(case)] for c in cases])
    print(f"{'':<41}" + " ".join(f"{n:>16}" for n in NOT_PROSE_LENGTHS))
    for name, make in NOT_PROSE:
        rng = random.Random(name)
        texts = [[make(length, rng) for _ in range(PIECES)] for length in NOT_PROSE_LENGTHS]
        for steps_name, steps in (("fönstret", WINDOW), ("alla 255", ALL)):
            row(f"{name} {steps_name}", builds, [with_steps(t, steps) for t in texts])


if __name__ == "__main__":
    main()
