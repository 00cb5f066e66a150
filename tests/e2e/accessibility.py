# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the window, read over AT-SPI with pyatspi while the program
runs (see accessibility.sh): the step box as a named, labelled spin button with a value, its
named arrows, both text boxes labelled by their labels, the changed-text box read-only, a NUL
read as a character, the program's locale Swedish whatever the user's, the focus and the value changes reported as they
happen, and a conversion done entirely through AT-SPI."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

DEADLINE_SECONDS = 20


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition):
    """Polls the condition, letting AT-SPI's events in between, until it holds or time is up."""
    end = time.monotonic() + DEADLINE_SECONDS
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        result = condition()
        if result:
            return result
        time.sleep(0.02)
    fail(what)


def find_program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "vridomat":
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def labels_of(accessible):
    found = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return [(label.getRole(), label.name) for label in found]


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def is_step_box(accessible):
    return (accessible is not None and accessible.getRole() == pyatspi.ROLE_SPIN_BUTTON
            and accessible.name == "Antal steg")


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True)


def focus_window():
    # Qt also makes a hidden 1 x 1 window with the same title; only the shown one takes the
    # focus, and without a window manager nothing gives it the focus but this.
    found = xdotool("search", "--onlyvisible", "--name", "^Vridomat$").stdout.split()
    if not found:
        return False
    xdotool("windowfocus", found[0])
    return xdotool("getwindowfocus").stdout.strip() == found[0]


app = wait_for("the program never showed up on the AT-SPI bus", find_program)
window = wait_for("no window in the program's accessible tree", lambda: app.getChildAtIndex(0))
step = wait_for("no spin button named 'Antal steg'",
                lambda: find(window, pyatspi.ROLE_SPIN_BUTTON, "Antal steg"))
source = find(window, pyatspi.ROLE_TEXT, "Text som skall ändras")
result = find(window, pyatspi.ROLE_TEXT, "Ändrad text")
if source is None or result is None:
    fail("the text boxes are not found by their names")



def program_locale():
    """The program's locale as a screen reader asks for it, to choose a voice: the AT-SPI
    Application's GetLocale for messages, on the accessibility bus."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                DEADLINE_SECONDS * 1000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    return bus.call_sync(app.app.bus_name, "/org/a11y/atspi/accessible/root",
                         "org.a11y.atspi.Application", "GetLocale",
                         GLib.Variant("(u)", (Atspi.LocaleType.MESSAGES,)),
                         GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                         DEADLINE_SECONDS * 1000, None).unpack()[0]


locale = program_locale()
if locale != "sv_SE":
    fail(f"the program's locale is '{locale}', expected 'sv_SE'")

value = step.queryValue()
if (value.minimumValue, value.maximumValue, value.currentValue) != (-10, 10, 1):
    fail(f"step box range and value: {value.minimumValue}, {value.maximumValue}, "
         f"{value.currentValue}; expected -10, 10, 1")
for box, label in [(step, "Antal steg"), (source, "Text som skall ändras"),
                   (result, "Ändrad text")]:
    if labels_of(box) != [(pyatspi.ROLE_LABEL, label)]:
        fail(f"'{box.name}' is labelled by {labels_of(box)}, expected the label '{label}'")

frame = step.parent
arrows = {child.name: child for child in frame if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
if sorted(arrows) != ["Minska", "Öka"]:
    fail(f"the step box's arrows are named {sorted(arrows)}, expected 'Öka' and 'Minska'")


def targets(accessible, relation_type):
    found = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            found += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return found


# What points at the step box must point at the spin button that takes the focus, not at the
# unnamed frame around it.
step_label = find(window, pyatspi.ROLE_LABEL, "Antal steg")
if [is_step_box(t) for t in targets(step_label, pyatspi.RELATION_LABEL_FOR)] != [True]:
    fail("the label 'Antal steg' is not the label of the spin button")
for name, arrow in arrows.items():
    if [is_step_box(t) for t in targets(arrow, pyatspi.RELATION_CONTROLLER_FOR)] != [True]:
        fail(f"the arrow '{name}' does not control the spin button")
if frame.name or frame.getState().contains(pyatspi.STATE_FOCUSABLE):
    fail("the step box's frame competes with its spin button for the name or the focus")

if not result.getState().contains(pyatspi.STATE_READ_ONLY):
    fail("the changed-text box is not marked read-only")
if "EditableText" in pyatspi.listInterfaces(result):
    fail("the changed-text box offers editing to assistive programs")
if "EditableText" not in pyatspi.listInterfaces(source):
    fail("the text to change cannot be edited by assistive programs")

events = []
pyatspi.Registry.registerEventListener(
    events.append, "focus:", "object:property-change:accessible-value",
    "object:text-selection-changed", "object:text-caret-moved")


def reported(kind, accessible_check):
    return any(e.type.startswith(kind) and accessible_check(e.source) for e in events)


def say_only_the_focus(moving):
    """A screen reader says what it is told: entering or leaving the step box must tell it of
    the focus and at most the value, as a plain spin box does, not of its text being selected
    or unselected or of a caret, which Orca speaks on top ("markerad", "Text avmarkerad")."""
    noise = [e.type for e in events if is_step_box(e.source) and e.type.startswith(
        ("object:text-selection-changed", "object:text-caret-moved"))]
    values = [e for e in events if is_step_box(e.source) and
              e.type.startswith("object:property-change:accessible-value")]
    if noise or len(values) > 1:
        fail(f"{moving} the step box reported {noise + [e.type for e in values]}")


# The focus, reached with the keyboard as a user does: five Tabs from the first text box.
wait_for("the window did not take the keyboard focus", focus_window)
xdotool("key", "--clearmodifiers", "Tab", "Tab", "Tab", "Tab", "Tab")
wait_for("tabbing into the step box reported no focus on the spin button 'Antal steg'",
         lambda: reported("focus", is_step_box))
# Out to Kopiera and back with Shift+Tab; the focus events mark the end of each move.
say_only_the_focus("tabbing into")
events.clear()
xdotool("key", "--clearmodifiers", "Tab")
wait_for("tabbing out of the step box reported no focus on Kopiera",
         lambda: reported("focus", lambda a: a.name == "Kopiera"))
say_only_the_focus("tabbing out of")
events.clear()
xdotool("key", "--clearmodifiers", "shift+Tab")
wait_for("Shift+Tab reported no focus on the spin button 'Antal steg'",
         lambda: reported("focus", is_step_box))

events.clear()
xdotool("key", "--clearmodifiers", "Up")
wait_for("Up in the step box reported no new value",
         lambda: reported("object:property-change:accessible-value", is_step_box))
if (step.queryValue().currentValue, text_of(step)) != (2, "2"):
    fail(f"after Up the step box says {step.queryValue().currentValue} / '{text_of(step)}'")

events.clear()
arrows["Öka"].queryAction().doAction(0)
wait_for("pressing 'Öka' over AT-SPI did not raise the step to 3",
         lambda: step.queryValue().currentValue == 3)
wait_for("pressing 'Öka' reported no new value",
         lambda: reported("object:property-change:accessible-value", is_step_box))
arrows["Minska"].queryAction().doAction(0)
wait_for("pressing 'Minska' over AT-SPI did not lower the step to 2",
         lambda: step.queryValue().currentValue == 2)

step.queryValue().currentValue = 50
wait_for("a value beyond the range was not clamped to 10",
         lambda: step.queryValue().currentValue == 10)
step.queryValue().currentValue = 3

# A NUL pasted into the text to change is read as a character, the picture the changed-text box
# shows for it: AT-SPI's strings would end at it, and a screen reader read "ab" only.
subprocess.run(["xclip", "-selection", "clipboard", "-in"], input=b"ab\0cd ef", check=True)
xdotool("key", "--clearmodifiers", "alt+i")
wait_for("a NUL pasted between 'ab' and 'cd ef' does not read as 'ab\u2400cd ef'",
         lambda: text_of(source) == "ab\u2400cd ef")
if source.queryText().characterCount != 8:
    fail(f"'ab', a NUL and 'cd ef' count {source.queryText().characterCount} characters, not 8")
if source.queryText().getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_CHAR)[0] != "\u2400":
    fail("the NUL is not read as a character of its own")

# A whole conversion without keyboard or mouse: write the text, press Konvertera, read the result.
source.queryEditableText().setTextContents("abc åäö")
find(window, pyatspi.ROLE_PUSH_BUTTON, "Konvertera").queryAction().doAction(0)
wait_for(f"Konvertera over AT-SPI gave '{text_of(result)}', expected 'def èçù'",
         lambda: text_of(result) == "def èçù")

# Asked directly, whatever interfaces it lists, the read-only box must refuse.
try:
    Atspi.EditableText.set_text_contents(result, "ändrat utifrån")
except GLib.Error:
    pass
if text_of(result) != "def èçù":
    fail(f"the read-only box was changed over AT-SPI to '{text_of(result)}'")

find(window, pyatspi.ROLE_PUSH_BUTTON, "Avsluta").queryAction().doAction(0)
print("PASS: spin button, labels, arrows, focus, values, read-only box and a conversion over AT-SPI")
