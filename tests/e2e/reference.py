#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The exactness row of the end-to-end tests, from the rule and Python's own Windows-1252 codec.

  reference.py text [LINEBREAK]  the text to paste: every Windows-1252 character but NUL, CR
                                 and LF, a CR LF line break (or LINEBREAK, as an escape such as
                                 '\\n'), and characters outside the code page
  reference.py copied STEP       what Kopiera must put on the clipboard after converting that
                                 text by STEP, once the window holds its line break as CR LF:
                                 line breaks as LF, a NUL as its picture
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
    out = []
    for character in text:
        byte = BYTE_OF.get(character)
        out.append(character_of((byte + step) % 256) if byte is not None and byte > 32
                   else character)
    return "".join(out)


def text(line_break="\r\n"):
    code_page = "".join(character_of(b) for b in range(1, 256) if b not in (10, 13))
    return code_page[:100] + line_break + code_page[100:] + line_break + "Жук 😀 e\u0301 \u001a."


def main():
    if sys.argv[1] == "text":
        line_break = sys.argv[2].encode().decode("unicode_escape") if len(sys.argv) > 2 else "\r\n"
        out = text(line_break)
    else:
        out = shifted(text(), int(sys.argv[2])).replace("\r\n", "\n").replace("\0", "\u2400")
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
