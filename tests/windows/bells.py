#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the bells of the X server it runs on, as the X keyboard extension announces them: Wine
rings it for the standard beep. Writes the number heard so far into the file given, at start
and after each bell, until it is ended. Usage: bells.py COUNT-FILE"""
import ctypes
import os
import sys

XKB_USE_CORE_KEYBOARD = 0x0100
XKB_BELL_NOTIFY_MASK = 1 << 8
XKB_BELL_NOTIFY = 8

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
opcode, event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
major, minor = ctypes.c_int(1), ctypes.c_int(0)
if not x11.XkbQueryExtension(display, opcode, event_base, error_base, major, minor):
    sys.exit("the X server has no keyboard extension")
x11.XkbSelectEvents(display, XKB_USE_CORE_KEYBOARD, XKB_BELL_NOTIFY_MASK, XKB_BELL_NOTIFY_MASK)


def tell(count):
    with open(sys.argv[1] + ".new", "w") as out:
        out.write(f"{count}\n")
    os.replace(sys.argv[1] + ".new", sys.argv[1])


count = 0
tell(count)
# An XEvent is 24 longs; an XKB event is an XkbAnyEvent: type, serial, send_event, display,
# time, then xkb_type.
event = ctypes.create_string_buffer(24 * ctypes.sizeof(ctypes.c_long))
long_size = ctypes.sizeof(ctypes.c_long)
xkb_type_at = 5 * long_size
while True:
    x11.XNextEvent(display, event)
    kind = int.from_bytes(event.raw[0:4], sys.byteorder)
    xkb_type = int.from_bytes(event.raw[xkb_type_at:xkb_type_at + 4], sys.byteorder)
    if kind == event_base.value and xkb_type == XKB_BELL_NOTIFY:
        count += 1
        tell(count)
