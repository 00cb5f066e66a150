# SPDX-License-Identifier: GPL-3.0-or-later
"""Real Swedish and English text from Debian's own packages, for fitting the prose model that
--gissa uses; bench/guess_accuracy.py measures it on other packages' text read the same way.

Three kinds are read: program messages from the packages' Swedish translations (the English
originals are the msgids, the Swedish texts the msgstrs), manual pages, Swedish and English, and
in Swedish a user's guide and the headwords of a dictionary, which bring the everyday words that
manuals lack ("hej", "tack", "mamma").
Every package named here is free software that the project may ship text of; the licence of
each is in /usr/share/doc/PACKAGE/copyright.
"""

import gettext
import gzip
import html
import os
import re
import subprocess

LOCALE = "/usr/share/locale/sv/LC_MESSAGES"
MANUALS = "/usr/share/man"

# Fitting: GNU packages under GPL-3.0-or-later, and the Swedish manual of dpkg (GPL-2.0-or-later).
FIT_CATALOGS = ["coreutils", "grep", "findutils", "diffutils", "sed", "tar", "bash",
                "gettext-tools", "gettext-runtime", "wget", "make", "bfd", "gas", "gold",
                "gprof", "ld", "opcodes", "binutils"]
FIT_MANUALS = {
    "sv": ["dpkg*", "deb-*", "update-alternatives"],
    "en": ["ls", "cp", "mv", "rm", "sort", "uniq", "cut", "grep", "find", "xargs", "diff",
           "sed", "tar", "bash", "make", "wget", "ld", "dpkg", "dpkg-deb", "dpkg-query"],
}


# A program's message holds placeholders that the program fills in ("kan inte öppna %s: %s");
# a person's text holds what goes there, never the placeholder.
PLACEHOLDER = re.compile(r"%(\d+\$)?[-+ #0']*(\*|\d+)?(\.(\*|\d+))?(hh|h|ll|l|L|q|j|z|t)?"
                         r"[diouxXeEfFgGaAcspn]|%<\w+>")


def catalog_texts(name, language):
    """The messages of one catalog: the English originals or their Swedish translations, without
    their placeholders."""
    path = os.path.join(LOCALE, name + ".mo")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as file:
        catalog = gettext.GNUTranslations(file)._catalog
    texts = []
    for key, value in catalog.items():
        original = key[0] if isinstance(key, tuple) else key
        if not original or not value:
            continue
        text = value if language == "sv" else original
        texts.append(PLACEHOLDER.sub("", text).replace("%%", "%"))
    return texts


def manual_text(path):
    """A manual page as a reader sees it, without the terminal's overstriking."""
    environment = dict(os.environ, LANG="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="0")
    shown = subprocess.run(["man", "--no-hyphenation", "--no-justification", "-l", path],
                           capture_output=True, env=environment).stdout.decode("utf-8", "replace")
    return re.sub(".\b", "", shown)


def manuals(language, patterns):
    folder = os.path.join(MANUALS, "sv" if language == "sv" else "")
    found = []
    for section in ("man1", "man5", "man8"):
        directory = os.path.join(folder, section)
        if not os.path.isdir(directory):
            continue
        for entry in sorted(os.listdir(directory)):
            stem = entry.split(".")[0]
            if any(re.fullmatch(p.replace("*", ".*"), stem) for p in patterns):
                found.append(os.path.join(directory, entry))
    return [manual_text(path) for path in found]


# Swedish beyond the manuals: LifeLines' user's guide and report manual (MIT licence, in
# ISO 8859-1) and the headwords of FreeDict's Swedish-English dictionary (GPL-2.0-or-later).
FIT_GUIDES = {"sv": ["/usr/share/doc/lifelines-doc-sv/ll-userguide.sv.html",
                     "/usr/share/doc/lifelines-doc-sv/ll-reportmanual.sv.html"], "en": []}
FIT_DICTIONARIES = {"sv": ["/usr/share/dictd/freedict-swe-eng.dict.dz"], "en": []}
# Each headword counts as if read this many times: the list holds each word once, however
# common, and the manuals have few of the words people write to each other.
HEADWORD_WEIGHT = 10


def guide_text(path):
    """The text of an HTML page in ISO 8859-1, without its markup."""
    with open(path, encoding="latin-1") as file:
        page = file.read()
    page = re.sub(r"(?is)<(script|style)\b.*?</\1>", " ", page)
    return html.unescape(re.sub(r"(?s)<[^>]*>", " ", page))


def headwords(path):
    """The headwords of a dictionary in dictd's format, each followed by its pronunciation."""
    with gzip.open(path, "rt", encoding="utf-8") as file:
        return re.findall(r"(?m)^([^\s/][^/\n]*?) /[^/\n]*/$", file.read())


def fitting_texts(language):
    texts = []
    for name in FIT_CATALOGS:
        texts += catalog_texts(name, language)
    texts += manuals(language, FIT_MANUALS[language])
    texts += [guide_text(path) for path in FIT_GUIDES[language] if os.path.exists(path)]
    for path in FIT_DICTIONARIES[language]:
        if os.path.exists(path):
            texts += headwords(path) * HEADWORD_WEIGHT
    return texts


def windows_1252(text):
    """The text as Windows-1252 bytes; characters the code page lacks are left out, as --gissa
    leaves them out."""
    return text.encode("cp1252", errors="ignore")
