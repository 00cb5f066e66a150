#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints a digest of the picture of the pointer the X server shows now (XFixes), so that a test
# can tell one cursor from another: the arrow from the wait cursor.
import ctypes
import hashlib
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
image = xfixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("the X server does not tell its cursor")
cursor = image.contents
pixels = cursor.pixels[:cursor.width * cursor.height]
digest = hashlib.sha1(repr((cursor.width, cursor.height, cursor.xhot, cursor.yhot,
                            pixels)).encode()).hexdigest()
print(digest)
