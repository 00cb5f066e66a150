#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The exactness row of the end-to-end tests, from the rule and Python's own Windows-1252 codec.

  reference.py text [LINEBREAK]  the text to paste: every Windows-1252 character but NUL, CR
                                 and LF, a CR LF line break (or LINEBREAK, as an escape such as
                                 '\\n'), and characters outside the code page
  reference.py copied STEP       what Kopiera must put on the clipboard after converting that
                                 text by STEP, once the window holds its line break as CR LF:
                                 line breaks as LF, a NUL as its picture
  reference.py long SIZE         a text of at least SIZE characters: the same characters in lines
                                 of 0 to 99 characters, with CR LF line breaks
  reference.py long-copied SIZE STEP
                                 what Kopiera must copy after converting that text by STEP
  reference.py word SIZE         one line of SIZE characters that holds no place to break it:
                                 the letters and digits of Windows-1252 over and over
  reference.py word-copied SIZE STEP [TAIL]
                                 what Kopiera must copy after converting that line, with TAIL
                                 typed at its end, by STEP
Both print UTF-8 without a final line break.
"""
import sys


def character_of(byte):
    """The character of a byte; the five bytes that Windows-1252 leaves undefined read as the
    C1 control of the same value."""
    try:
        return bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return chr(byte)


BYTE_OF = {character_of(byte): byte for byte in range(256)}


def shifted(text, step):
    """Per character: one that Windows-1252 holds with a byte above 32 moves by the step modulo
    256; every other character is unchanged."""
    return text.translate({ord(character): character_of((byte + step) % 256)
                           for character, byte in BYTE_OF.items() if byte > 32})


CODE_PAGE = "".join(character_of(b) for b in range(1, 256) if b not in (10, 13))
BEYOND = "Жук 😀 e\u0301 \u001a."


def text(line_break="\r\n"):
    return CODE_PAGE[:100] + line_break + CODE_PAGE[100:] + line_break + BEYOND


def long_text(size):
    """The characters of text() over and over, in lines of 0, 1, ... 99 of them, until there are
    at least SIZE characters."""
    source = CODE_PAGE + BEYOND
    characters = source * (size // len(source) + 1)
    lines = []
    used = 0
    while used < size:
        length = len(lines) % 100
        lines.append(characters[used:used + length])
        used += length
    return "\r\n".join(lines)


def word(size):
    """A line without a space, a hyphen or any other place where a line may break."""
    letters = "".join(character for character in CODE_PAGE if character.isalnum())
    return (letters * (size // len(letters) + 1))[:size]


def paragraph(size):
    """Words of seven letters and a space, without a line break."""
    letters = word(size)
    return "".join(letters[at:at + 7] + " " for at in range(0, size, 8))[:size]


def copied(original, step):
    return shifted(original, step).replace("\r\n", "\n").replace("\0", "\u2400")


def main():
    if sys.argv[1] == "text":
        line_break = sys.argv[2].encode().decode("unicode_escape") if len(sys.argv) > 2 else "\r\n"
        out = text(line_break)
    elif sys.argv[1] == "long":
        out = long_text(int(sys.argv[2]))
    elif sys.argv[1] == "long-copied":
        out = copied(long_text(int(sys.argv[2])), int(sys.argv[3]))
    elif sys.argv[1] == "word":
        out = word(int(sys.argv[2]))
    elif sys.argv[1] == "paragraph":
        out = paragraph(int(sys.argv[2]))
    elif sys.argv[1] == "paragraph-copied":
        out = copied(paragraph(int(sys.argv[2])), int(sys.argv[3]))
    elif sys.argv[1] == "word-copied":
        tail = sys.argv[4] if len(sys.argv) > 4 else ""
        out = copied(word(int(sys.argv[2])) + tail, int(sys.argv[3]))
    else:
        out = copied(text(), int(sys.argv[2]))
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
