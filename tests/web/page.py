#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition in a real browser: Debian's headless Chromium, driven through chromedriver by
Debian's Selenium, on the site served from 127.0.0.1 for the run with the clipboard allowed.
Phones, zoom, touch and dark mode are Chromium's own emulation of them (DevTools protocol).

Usage: page.py SITE-FOLDER AXE-MIN-JS [TEST...]   (every test unless named)
"""
import contextlib
import functools
import hashlib
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

# The test writes nothing into the checkout: no byte code of the rule beside its source.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import reference  # noqa: E402  the rule, written out from Python's own Windows-1252 codec

DEADLINE_SECONDS = 20


def fail(message):
    raise AssertionError(message)


def wait_for(what, condition):
    """Polls the condition until it holds or the deadline passes."""
    end = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    fail(what)


class Site:
    """The site on a port of its own, which a test may stop to take the page offline. A host
    may add headers to every answer and leave files whose names end so unserved (404). Each
    port is an origin of its own: a page served there starts without a service worker."""

    def __init__(self, site, headers=(), unserved=(), held=()):
        handler = functools.partial(QuietHandler, directory=site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.headers = dict(headers)
        self.server.unserved = tuple(unserved)
        # Files whose names end so are sent only once the test lets them go (release).
        self.server.held = tuple(held)
        self.server.released = threading.Event()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def release(self):
        self.server.released.set()

    def stop(self):
        self.release()
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def send_head(self):
        if self.server.held and self.path.split("?")[0].endswith(self.server.held):
            self.server.released.wait(DEADLINE_SECONDS * 3)
        if self.server.unserved and self.path.split("?")[0].endswith(self.server.unserved):
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        for name, content in self.server.headers.items():
            self.send_header(name, content)
        super().end_headers()

    def log_message(self, *arguments):
        pass


def start_browser(profile):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-sync",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-quic", "--disable-dev-shm-usage", f"--user-data-dir={profile}",
                     "--window-size=1024,768"]:
        options.add_argument(argument)
    # Chromium's sandbox refuses to run as root, and as an ordinary user it needs user
    # namespaces, which a container may not give; the browser opens only this test's own page.
    options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def clipboard_permission(browser, url, setting, names=("clipboard-read", "clipboard-write")):
    for name in names:
        browser.execute_cdp_cmd("Browser.setPermission", {
            "origin": url.rstrip("/"), "permission": {"name": name}, "setting": setting})


def write_clipboard(browser, text):
    error = browser.execute_async_script(
        "(window.testClipboard ?? navigator.clipboard).writeText(arguments[0])"
        ".then(() => arguments[1](null), (e) => arguments[1](String(e)))", text)
    if error:
        fail(f"the test could not write the clipboard: {error}")


def read_clipboard(browser):
    # A test that takes the Clipboard API from the page keeps it for itself as testClipboard.
    return browser.execute_async_script(
        "(window.testClipboard ?? navigator.clipboard).readText()"
        ".then(arguments[0], (e) => arguments[0]('!' + e))")


def copied_by_kopiera(browser, name):
    """What Kopiera puts on the clipboard, waited for against a text put there before."""
    write_clipboard(browser, "före kopieringen")
    element(browser, "cmdKopiera").click()
    return wait_for(f"{name}: Kopiera did not copy",
                    lambda: (c := read_clipboard(browser)) != "före kopieringen" and c)


def element(browser, id):
    return browser.find_element(By.ID, id)


def value(browser, id):
    return browser.execute_script("return document.getElementById(arguments[0]).value", id)


def alt(browser, letter):
    webdriver.ActionChains(browser).key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()


def type_step(browser, text):
    box = element(browser, "SpinEdit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(Keys.BACKSPACE)
    if text:
        box.send_keys(text)


def core_module(browser):
    """The address of the core's module, which the page names for the browser to fetch."""
    return browser.execute_script(
        "const link = document.querySelector('link[rel=modulepreload][href^=\"vridomat.\"]');"
        "return './' + (link ? link.getAttribute('href') : 'vridomat.js')")


def open_page(browser, url):
    browser.get(url)
    wait_for("the page did not start", lambda: browser.execute_script(
        "return document.documentElement.dataset.ready === 'true'"))


def converted_with(browser, text, step):
    """What the lower box shows after converting `text` with the step typed as `step` and
    Alt+K pressed in the step box, whose text then stays as typed."""
    browser.execute_script("document.getElementById('mmoOkrypt').value = arguments[0]", text)
    type_step(browser, step)
    alt(browser, "k")
    return value(browser, "mmoKrypt")


def exactness(browser, url):
    """Every Windows-1252 character and some beyond it, through the page's own controls, for
    every step from -10 to 10, held to the rule."""
    element(browser, "cmdErase").click()
    write_clipboard(browser, reference.text())
    element(browser, "cmdKlistrain").click()
    expected_input = reference.text().replace("\r\n", "\n")
    wait_for("Klistra in did not paste the text",
             lambda: value(browser, "mmoOkrypt") == expected_input)
    for step in range(-10, 11):
        type_step(browser, str(step))
        element(browser, "cmdKonvertera").click()
        output = element(browser, "mmoKrypt")
        output.click()
        output.send_keys(Keys.CONTROL, "a")
        copied = copied_by_kopiera(browser, f"step {step}")
        expected = reference.shifted(reference.text(), step).replace(
            "\r\n", "\n").replace("\0", "\u2400")
        if copied != expected:
            at = next(i for i in range(min(len(copied), len(expected)) + 1)
                      if i >= len(copied) or i >= len(expected) or copied[i] != expected[i])
            fail(f"step {step}: copied {copied[at:at + 5]!r} at {at}, the rule gives "
                 f"{expected[at:at + 5]!r}")


def step_box(browser, url):
    """The step box's rule: its grammar, clamping on leaving, Up and Down, the empty box, and an
    access key that sees the step as typed."""
    rows = [("typed 3", "3", "abc", "def"),
            ("empty reads -10", "", "klm", "abc"),
            ("typed 15 used unclamped by Alt+K", "15", "a", "p")]
    for name, step, text, expected in rows:
        shown = converted_with(browser, text, step)
        if shown != expected:
            fail(f"{name}: converted '{text}' to '{shown}', expected '{expected}'")
    if value(browser, "SpinEdit1") != "15":
        fail("Alt+K changed the step box's text")
    element(browser, "mmoOkrypt").click()
    if value(browser, "SpinEdit1") != "10":
        fail(f"leaving the box with 15 left '{value(browser, 'SpinEdit1')}', expected 10")

    # Pasted texts may hold anything; the grammar reads hexadecimal too.
    for pasted in ["$A", "0x0A"]:
        browser.execute_script("document.getElementById('mmoOkrypt').value = 'a'")
        write_clipboard(browser, pasted)
        box = element(browser, "SpinEdit1")
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.CONTROL, "v")
        wait_for(f"'{pasted}' was not pasted", lambda: value(browser, "SpinEdit1") == pasted)
        alt(browser, "k")
        if value(browser, "mmoKrypt") != "k":
            fail(f"the step '{pasted}' converted 'a' to '{value(browser, 'mmoKrypt')}', "
                 "expected 'k'")
        element(browser, "cmdErase").click()

    type_step(browser, "9")
    box = element(browser, "SpinEdit1")
    steps = []
    for key in [Keys.ARROW_UP, Keys.ARROW_UP, Keys.ARROW_DOWN]:
        box.send_keys(key)
        steps.append(value(browser, "SpinEdit1"))
    if steps != ["10", "10", "9"]:
        fail(f"Up, Up, Down from 9 gave {steps}, expected 10, 10, 9")
    type_step(browser, "")
    box.send_keys(Keys.ARROW_UP)
    if value(browser, "SpinEdit1") != "-9":
        fail(f"Up in an empty box gave '{value(browser, 'SpinEdit1')}', expected -9")
    box.send_keys("x")
    if value(browser, "SpinEdit1") != "-9":
        fail("a letter typed into the step box was taken")
    if box.get_attribute("aria-valuenow") != "-9":
        fail(f"the spin button says {box.get_attribute('aria-valuenow')} to screen readers")


def arrows_repeat(browser, url):
    """A click on an arrow steps once; held down, it steps 400 ms after the press and then every
    100 ms. The page's own clock times the steps, so the driver's delays do not count."""
    type_step(browser, "0")
    element(browser, "down").click()
    if value(browser, "SpinEdit1") != "-1":
        fail(f"a click on the down arrow from 0 gave '{value(browser, 'SpinEdit1')}'")
    if browser.switch_to.active_element.get_attribute("id") != "SpinEdit1":
        fail("pressing an arrow did not put the focus in the step box")
    type_step(browser, "-10")
    browser.execute_script("""
        const box = document.getElementById("SpinEdit1");
        window.stepTimes = [];
        document.getElementById("up").addEventListener("pointerdown",
            () => { window.pressedAt = performance.now(); }, { capture: true, once: true });
        // Each step tells screen readers its value: the change is seen as the step is made.
        new MutationObserver(() => window.stepTimes.push(performance.now())).observe(
            box, { attributes: true, attributeFilter: ["aria-valuenow"] });""")
    up = element(browser, "up")
    webdriver.ActionChains(browser).click_and_hold(up).perform()
    wait_for("holding the up arrow did not step three times",
             lambda: browser.execute_script("return window.stepTimes.length >= 3"))
    webdriver.ActionChains(browser).release(up).perform()
    pressed, times = browser.execute_script("return [window.pressedAt, window.stepTimes]")
    first = times[0] - pressed
    gaps = [later - earlier for earlier, later in zip(times[:2], times[1:3])]
    # Wide bounds: a busy machine delays timers, but never brings them forward.
    if not 390 <= first <= 1500 or not all(90 <= gap <= 600 for gap in gaps):
        fail(f"held down, the arrow stepped after {first:.0f} ms and then after "
             f"{', '.join(f'{gap:.0f}' for gap in gaps)} ms; expected 400, then 100")


def erase(browser, url):
    """Töm textrutor empties both boxes and leaves the step; Ctrl+Z in the upper box takes the
    emptying back."""
    type_step(browser, "4")
    converted_with(browser, "abc", "4")
    alt(browser, "t")
    if (value(browser, "mmoOkrypt"), value(browser, "mmoKrypt"), value(browser, "SpinEdit1")) != (
            "", "", "4"):
        fail("Töm textrutor did not empty both boxes and leave the step")
    element(browser, "mmoOkrypt").send_keys(Keys.CONTROL, "z")
    if value(browser, "mmoOkrypt") != "abc":
        fail(f"Ctrl+Z after Töm textrutor left '{value(browser, 'mmoOkrypt')}' in the upper box")


def avsluta_ends(browser, url):
    """Avsluta on a page that cannot close its tab ends the program all the same: every control
    stilled, and a later Alt+K converts nothing."""
    browser.execute_script("document.getElementById('mmoOkrypt').value = 'abc'")
    enabled_look = button_look(browser)
    alt(browser, "a")
    wait_for("Avsluta said nothing", lambda: "avslutat" in element(browser, "status").text)
    if button_look(browser) == enabled_look:
        fail(f"after Avsluta the buttons look as they did: {enabled_look}")
    awake = browser.execute_script(
        "return [...document.querySelectorAll('main button, main textarea, main input')]"
        ".filter((control) => !control.disabled).map((control) => control.id)")
    if awake:
        fail(f"after Avsluta these controls still work: {awake}")
    alt(browser, "k")
    if value(browser, "mmoKrypt") != "":
        fail("after Avsluta, Alt+K still converted")


def refused_paste(browser, url):
    clipboard_permission(browser, url, "denied")
    try:
        element(browser, "cmdKopiera").click()
        element(browser, "cmdKlistrain").click()
        wait_for("a refused paste said nothing",
                 lambda: "Ctrl+V" in element(browser, "status").text)
        if browser.switch_to.active_element.get_attribute("id") != "mmoOkrypt":
            fail("after a refused paste the focus is not in the upper box")
    finally:
        clipboard_permission(browser, url, "granted")


def audit(browser, url):
    """axe-core over the page as a desktop, a phone and a phone held sideways show it, light
    and dark."""
    with open(sys.argv[2], encoding="utf-8") as script:
        axe = script.read()
    for name, metrics in [("desktop", (1024, 768, 1, False, False)), ("phone", PHONE),
                          ("phone held sideways", (844, 390, 3, True, False)),
                          ("dark desktop", (1024, 768, 1, False, True)),
                          ("dark phone", (390, 844, 3, True, True))]:
        with device(browser, *metrics):
            open_page(browser, url)
            browser.execute_script(axe)
            found = browser.execute_async_script(
                "axe.run(document).then((r) => arguments[0](r.violations.map((v) =>"
                " v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))")
            if found:
                fail(f"axe-core on a {name}: {found}")
            box = element(browser, "SpinEdit1")
            if (box.get_attribute("role"), box.get_attribute("aria-valuenow")) != ("spinbutton",
                                                                                   "1"):
                fail("the step box is no spin button with its value")
            label = browser.execute_script(
                "return document.querySelector('label[for=SpinEdit1]').textContent")
            if label != "Antal steg":
                fail(f"the step box is labelled '{label}'")


def layout(browser, url):
    """On a desktop each control stands where the core's design table puts it, as in the
    windows; on a phone the boxes fill the width and the buttons share rows within it."""
    designed = browser.execute_async_script("""
        const [CORE_MODULE, done] = arguments;
        import(CORE_MODULE).then((m) => m.default()).then((core) => {
            const rows = [];
            for (let i = 0; i < core._vridomat_control_count(); i++) {
                const length = core._vridomat_control_name(i, 0);
                const at = core._malloc(length);
                core._vridomat_control_name(i, at);
                const name = new TextDecoder().decode(core.HEAPU8.slice(at, at + length));
                rows.push([name, ...[0, 1, 2, 3].map((w) => core._vridomat_control_setting(i, w))]);
            }
            done(rows);
        });""", core_module(browser))
    if len(designed) != 11:
        fail(f"the design has {len(designed)} controls")
    shown = browser.execute_script("""
        const frame = document.querySelector(".window").getBoundingClientRect();
        return arguments[0].map(([name]) => {
            const element = document.getElementById(name);
            const box = (name === "SpinEdit1" ? element.parentElement : element)
                .getBoundingClientRect();
            return [name, Math.round(box.left - frame.left), Math.round(box.top - frame.top),
                    Math.round(box.width), Math.round(box.height)];
        });""", designed)
    border = browser.execute_script(
        "return parseFloat(getComputedStyle(document.querySelector('.window')).borderLeftWidth)")
    for (name, left, top, width, height), (_, x, y, w, h) in zip(designed, shown):
        placed = (round(x - border), round(y - border))
        sized = (w, h) if not name.startswith("lbl") else (width, height)
        if placed != (left, top) or sized != (width, height):
            fail(f"{name} stands at {placed} with size {sized}, designed at {(left, top)} "
                 f"with size {(width, height)}")
    browser.set_window_size(390, 844)
    open_page(browser, url)
    page_width = browser.execute_script("return document.documentElement.clientWidth")
    for name in ["mmoOkrypt", "mmoKrypt"]:
        if element(browser, name).size["width"] < page_width - 40:
            fail(f"on a phone {name} does not fill the width")
    for name in ["cmdErase", "cmdKonvertera", "cmdAvsluta", "cmdKopiera", "cmdKlistrain"]:
        at = rect(browser, name)
        if at["left"] < 0 or at["right"] > page_width or at["width"] < 44:
            fail(f"on a phone {name} stands from {at['left']:.0f} to {at['right']:.0f} px")
    browser.set_window_size(1024, 768)


def design(browser, url):
    """The page's controls are the window's design table, as the core holds it: each caption,
    each button's accelerator (underlined, and named to screen readers), the Tab order through
    the window, and the step box's range and start value."""
    table = browser.execute_async_script("""
        const [CORE_MODULE, done] = arguments;
        import(CORE_MODULE).then((m) => m.default()).then((core) => {
            const read = (index, get, size) => {
                const length = get(index, 0);
                const at = core._malloc(length * size);
                get(index, at);
                const units = size === 2 ? new Uint16Array(core.HEAPU8.buffer, at, length)
                                         : new Uint8Array(core.HEAPU8.buffer, at, length);
                const text = String.fromCharCode(...units);
                core._free(at);
                return text;
            };
            const rows = [];
            for (let i = 0; i < core._vridomat_control_count(); i++) {
                rows.push([read(i, core._vridomat_control_name, 1),
                           read(i, core._vridomat_control_caption, 2),
                           core._vridomat_control_setting(i, 5)]);
            }
            done([rows, [0, 1, 2].map((w) => core._vridomat_step_box_setting(w))]);
        });""", core_module(browser))
    rows, (lowest, highest, start) = table
    for name, caption, _ in rows:
        shown = browser.execute_script("""
            const element = document.getElementById(arguments[0]);
            const label = document.querySelector(`label[for="${arguments[0]}"]`);
            return [element.tagName, element.textContent, label && label.textContent,
                    element.querySelector("u")?.textContent ?? null,
                    element.getAttribute("aria-keyshortcuts")];""", name)
        tag, text, label, underlined, shortcut = shown
        if tag == "BUTTON":
            letter = caption[caption.index("&") + 1]
            if (text, underlined, shortcut) != (caption.replace("&", ""), letter,
                                                f"Alt+{letter.upper()}"):
                fail(f"{name} shows '{text}' with '{underlined}' underlined, pressed by "
                     f"{shortcut}; the design says '{caption}'")
        elif tag == "LABEL":
            if text != caption:
                fail(f"{name} says '{text}', the design '{caption}'")
        elif label != caption:
            fail(f"{name} is labelled '{label}', the design '{caption}'")
    turns = [name for name, _, turn in sorted(rows, key=lambda row: row[2]) if turn >= 0]
    element(browser, turns[0]).click()
    visited = []
    for _ in turns:
        visited.append(browser.switch_to.active_element.get_attribute("id"))
        browser.switch_to.active_element.send_keys(Keys.TAB)
    if visited != turns:
        fail(f"Tab goes {visited}, the design {turns}")
    box = element(browser, "SpinEdit1")
    said = (box.get_attribute("aria-valuemin"), box.get_attribute("aria-valuemax"),
            value(browser, "SpinEdit1"))
    if said != (str(lowest), str(highest), str(start)):
        fail(f"the step box goes from {said[0]} to {said[1]} and starts at {said[2]}; the "
             f"design from {lowest} to {highest}, starting at {start}")


@contextlib.contextmanager
def device(browser, width, height, scale=1, touch=False, dark=False):
    """The page as a device shows it: a viewport of so many CSS pixels, so many device pixels to
    one (browser zoom is the same: 400 % of 1024 x 768 is 256 x 192 at 4), a touch screen with
    its coarse pointer, and the colour scheme."""
    cdp = browser.execute_cdp_cmd
    cdp("Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
    cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
    cdp("Emulation.setEmulatedMedia", {"features": [
        {"name": "prefers-color-scheme", "value": "dark" if dark else "light"},
        {"name": "pointer", "value": "coarse" if touch else "fine"}]})
    try:
        yield
    finally:
        cdp("Emulation.clearDeviceMetricsOverride", {})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})
        cdp("Emulation.setEmulatedMedia", {"features": []})


PHONE = (390, 844, 3, True)
NARROW = [("a phone 390 x 844", PHONE),
          ("a window 460 wide", (460, 700, 1, False)),
          ("400 % zoom", (256, 192, 4, False))]


def rect(browser, id):
    return browser.execute_script(
        "return document.getElementById(arguments[0]).getBoundingClientRect().toJSON()", id)


def widths(browser):
    """The screen's width and the page's, in CSS pixels."""
    return browser.execute_script(
        "const root = document.documentElement; return [root.clientWidth, root.scrollWidth]")


def narrow_layout(browser, url):
    """On a narrow screen the step box stands under its label, inside the window and the screen,
    and nothing makes the page scroll sideways."""
    for name, metrics in NARROW:
        with device(browser, *metrics):
            open_page(browser, url)
            screen, page = widths(browser)
            if page > screen:
                fail(f"{name}: the page is {page} px wide on a screen of {screen}")
            label = rect(browser, "lblSteg")
            box = browser.execute_script(
                "return document.getElementById('SpinEdit1').parentElement"
                ".getBoundingClientRect().toJSON()")
            frame = browser.execute_script(
                "return document.querySelector('.window').getBoundingClientRect().toJSON()")
            for part, at in [("the step box", box), ("its up arrow", rect(browser, "up")),
                             ("its down arrow", rect(browser, "down"))]:
                if at["left"] < 0 or at["right"] > screen:
                    fail(f"{name}: {part} stands from {at['left']:.0f} to {at['right']:.0f} px "
                         f"on a screen {screen} px wide")
                if not (frame["left"] <= at["left"] and at["right"] <= frame["right"] and
                        frame["top"] <= at["top"] and at["bottom"] <= frame["bottom"]):
                    fail(f"{name}: {part} stands outside the window")
            below = box["top"] - label["bottom"]
            beside = box["left"] >= label["right"] or box["right"] <= label["left"]
            if not -1 <= below <= 16 or beside:
                fail(f"{name}: the step box stands {below:.0f} px below 'Antal steg' and from "
                     f"{box['left']:.0f} to {box['right']:.0f} px, the label from "
                     f"{label['left']:.0f} to {label['right']:.0f} px")


def scroll_top(browser, id):
    return browser.execute_script("return document.getElementById(arguments[0]).scrollTop", id)


def swipe_up(browser, at):
    """A finger drawn up across the lower half of a box."""
    x, y = at["left"] + at["width"] / 2, at["top"] + at["height"] * 0.8
    touch = functools.partial(browser.execute_cdp_cmd, "Input.dispatchTouchEvent")
    touch({"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    for moved in range(8, 81, 8):
        touch({"type": "touchMove", "touchPoints": [{"x": x, "y": y - moved}]})
    touch({"type": "touchEnd", "touchPoints": []})


def long_result_scrolls(browser, url):
    """A text longer than its box: both boxes scroll with the wheel, the keys, a scroll bar on a
    desktop, and a finger on a phone."""
    lines = "\n".join(f"rad {number}" for number in range(1, 81))
    converted_with(browser, lines, "1")
    for id in ["mmoOkrypt", "mmoKrypt"]:
        box = element(browser, id)
        browser.execute_script("arguments[0].scrollTop = 0", box)
        webdriver.ActionChains(browser).scroll_from_origin(
            ScrollOrigin.from_element(box), 0, 200).perform()
        wait_for(f"the wheel did not scroll {id}", lambda: scroll_top(browser, id) > 0)
        bar = browser.execute_script(
            "const style = getComputedStyle(arguments[0]);"
            "return arguments[0].offsetWidth - arguments[0].clientWidth"
            " - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth)", box)
        if bar <= 0:
            fail(f"{id} has no scroll bar beside its 80 lines")
        browser.execute_script("arguments[0].scrollTop = 0", box)
        box.click()
        box.send_keys(Keys.CONTROL, Keys.END)
        wait_for(f"Ctrl+End did not scroll {id}", lambda: scroll_top(browser, id) > 0)
    with device(browser, *PHONE):
        open_page(browser, url)
        converted_with(browser, lines, "1")
        for id in ["mmoOkrypt", "mmoKrypt"]:
            browser.execute_script("arguments[0].scrollIntoView({block: 'center'})",
                                   element(browser, id))
            swipe_up(browser, rect(browser, id))
            wait_for(f"a swipe did not scroll {id} on a phone",
                     lambda: scroll_top(browser, id) > 0)


def copy_fallback(browser, url):
    """Kopiera where the Clipboard API is missing or refused copies in the same click, in the
    clipboard's form; only where that fails too does the page say how to copy, in words that fit
    the device, and a later copy that works takes the advice away."""
    text = "ÿab\ncd"  # 'ÿ' is byte 255, a NUL under step 1
    expected = reference.shifted(text.replace("\n", "\r\n"), 1).replace("\r\n", "\n").replace(
        "\0", "\u2400")
    rows = [("no Clipboard API (an http page on a LAN name)",
             "Object.defineProperty(Navigator.prototype, 'clipboard',"
             " {get: () => undefined, configurable: true})", "granted"),
            ("writing refused by the browser", "", "denied")]
    for name, take_away, writing in rows:
        open_page(browser, url)
        browser.execute_script("window.testClipboard = navigator.clipboard;" + take_away)
        clipboard_permission(browser, url, writing, ["clipboard-write"])
        try:
            write_clipboard(browser, "före kopieringen")
            converted_with(browser, text, "1")
            output = element(browser, "mmoKrypt")
            output.click()
            output.send_keys(Keys.CONTROL, "a")
            element(browser, "cmdKopiera").click()
            copied = wait_for(f"{name}: Kopiera did not copy",
                              lambda: (c := read_clipboard(browser)) != "före kopieringen" and c)
            if copied != expected:
                fail(f"{name}: Kopiera copied {copied!r}, the rule gives {expected!r}")
            if element(browser, "status").text:
                fail(f"{name}: a copy that worked says '{element(browser, 'status').text}'")
        finally:
            clipboard_permission(browser, url, "granted", ["clipboard-write"])

    advice = [("desktop", None, "Ctrl+C"), ("phone", PHONE, "håll fingret")]
    for name, metrics, words in advice:
        with device(browser, *metrics) if metrics else contextlib.nullcontext():
            open_page(browser, url)
            browser.execute_script(
                "Object.defineProperty(Navigator.prototype, 'clipboard',"
                " {get: () => undefined, configurable: true});"
                "document.execCommand = () => false;")
            converted_with(browser, "abc", "1")
            browser.execute_script("document.getElementById('mmoKrypt').select()")
            element(browser, "cmdKopiera").click()
            said = wait_for(f"{name}: a copy that failed said nothing",
                            lambda: element(browser, "status").text)
            if words.lower() not in said.lower() or (metrics and "Ctrl" in said):
                fail(f"on a {name} a failed copy says '{said}'")
            browser.execute_script("delete document.execCommand")
            browser.execute_script("document.getElementById('mmoKrypt').select()")
            element(browser, "cmdKopiera").click()
            wait_for(f"{name}: a copy that worked left '{said}'",
                     lambda: not element(browser, "status").text)


def core_missing(browser, url):
    """Without its WebAssembly core the page says so, in Swedish, and takes no text."""
    rows = [("WebAssembly switched off", "delete globalThis.WebAssembly;", ()),
            ("vridomat.wasm not served", "", (".wasm",))]
    for name, script, unserved in rows:
        served = Site(sys.argv[1], unserved=unserved)
        added = script and browser.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"]
        try:
            browser.get(served.url)
            said = wait_for(f"{name}: the page said nothing",
                            lambda: element(browser, "status").text)
            if "WebAssembly" not in said:
                fail(f"{name}: the page says '{said}'")
            shown = rect(browser, "status")
            if shown["top"] < 0 or shown["bottom"] > browser.execute_script(
                    "return innerHeight") or shown["height"] == 0:
                fail(f"{name}: the message stands outside the screen")
            if browser.execute_script("return document.getElementById('mmoOkrypt').readOnly"
                                      " !== true"):
                fail(f"{name}: the upper box takes text that nothing can convert")
        finally:
            if added:
                browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added})
            served.stop()


def controlled(browser):
    return browser.execute_script("return navigator.serviceWorker.controller !== null")


def cache_names(browser):
    return browser.execute_async_script("caches.keys().then(arguments[0])")


def site_file(deployed, stem, extension):
    """The file of the site that holds `stem`: named so, or with its content's hash added."""
    for name in sorted(os.listdir(deployed)):
        if re.fullmatch(rf"{re.escape(stem)}(\.[0-9a-f]{{16}})?{re.escape(extension)}", name):
            return name
    fail(f"the site has no {stem}{extension}")


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def deploy_next_version(deployed, marked=True):
    """The rebuild of the site in the folder `deployed` as its build makes it: a changed script,
    which marks the page as the build "next" (when `marked`), renamed after its content where
    the site names files so, a changed page that says it is "next" in a meta element, and the
    service worker with the new files' hashes and a new cache."""
    script = site_file(deployed, "app", ".js")
    old_hash = sha256(os.path.join(deployed, script))
    with open(os.path.join(deployed, script), "a", encoding="utf-8") as file:
        file.write('\ndocument.documentElement.dataset.build = "next";\n' if marked else "\n")
    new_hash = sha256(os.path.join(deployed, script))
    renamed = script
    if script != "app.js":
        renamed = f"app.{new_hash[:16]}.js"
        os.rename(os.path.join(deployed, script), os.path.join(deployed, renamed))
    page_path = os.path.join(deployed, "index.html")
    with open(page_path, encoding="utf-8") as page:
        old_page = page.read()
    page_hash = hashlib.sha256(old_page.encode()).hexdigest()
    new_page = old_page.replace(script, renamed).replace(
        "<head>", '<head>\n  <meta name="vridomat-build" content="next">', 1)
    with open(page_path, "w", encoding="utf-8") as page:
        page.write(new_page)
    worker_path = os.path.join(deployed, "sw.js")
    with open(worker_path, encoding="utf-8") as worker:
        old = worker.read()
    new = re.sub(r'"vridomat-[0-9a-f]+"', '"vridomat-next"', old)
    if new == old:
        fail("the service worker names no cache")
    new = new.replace(script, renamed).replace(old_hash, new_hash).replace(
        page_hash, hashlib.sha256(new_page.encode()).hexdigest())
    with open(worker_path, "w", encoding="utf-8") as worker:
        worker.write(new)
    # Later than the first version, to the second, as a host's If-Modified-Since sees it.
    later = time.time() + 10
    for name in [renamed, "index.html", "sw.js"]:
        os.utime(os.path.join(deployed, name), (later, later))


def update_through_cache(browser, url):
    """A new version on a host that lets files be cached for ten minutes runs at the second
    load after it is put there."""
    with tempfile.TemporaryDirectory() as folder:
        deployed = os.path.join(folder, "site")
        shutil.copytree(sys.argv[1], deployed)
        served = Site(deployed, headers={"Cache-Control": "max-age=600"})
        try:
            open_page(browser, served.url)
            wait_for("no service worker took the page", lambda: controlled(browser))
            deploy_next_version(deployed)
            open_page(browser, served.url)
            wait_for(f"the new version was not taken in: caches {cache_names(browser)}",
                     lambda: cache_names(browser) == ["vridomat-next"])
            open_page(browser, served.url)
            if browser.execute_script("return document.documentElement.dataset.build") != "next":
                fail("the second load after the new version ran the old page")
        finally:
            served.stop()


def trusted_types(browser, url):
    """Under a strict Content-Security-Policy that asks for Trusted Types the page works and is
    kept for offline use."""
    policy = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
              "require-trusted-types-for 'script'; trusted-types vridomat")
    served = Site(sys.argv[1], headers={"Content-Security-Policy": policy})
    try:
        open_page(browser, served.url)
        if converted_with(browser, "abc", "1") != "bcd":
            fail("under the policy the page did not convert")
        wait_for("under the policy no service worker took the page",
                 lambda: controlled(browser))
    finally:
        served.stop()


def letter_keys(browser, url):
    """A button's letter alone presses it while a button has the focus, and the focus stays;
    Alt (Option on a Mac) with the key of the letter presses it whatever character the keyboard
    makes of it, and with another letter leaves the character to be typed."""
    def press_k():
        webdriver.ActionChains(browser).send_keys("k").perform()

    def option_k():
        for kind in ["rawKeyDown", "keyUp"]:
            browser.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "modifiers": 1, "key": "˚", "code": "KeyK",
                "windowsVirtualKeyCode": 75})

    rows = [("K alone with Töm textrutor focused", "cmdErase", press_k),
            ("K alone with Kopiera focused", "cmdKopiera", press_k),
            ("Option+K (˚) in the upper box", "mmoOkrypt", option_k)]
    for name, focused, press in rows:
        open_page(browser, url)
        browser.execute_script("document.getElementById('mmoOkrypt').value = 'abc'")
        element(browser, focused).click() if focused == "mmoOkrypt" else browser.execute_script(
            "document.getElementById(arguments[0]).focus()", focused)
        press()
        wait_for(f"{name}: nothing was converted", lambda: value(browser, "mmoKrypt") == "bcd")
        if browser.switch_to.active_element.get_attribute("id") != focused:
            fail(f"{name}: the focus moved")
        if value(browser, "mmoOkrypt") != "abc":
            fail(f"{name}: the upper box took '{value(browser, 'mmoOkrypt')}'")
    open_page(browser, url)
    element(browser, "mmoOkrypt").send_keys("k")
    if (value(browser, "mmoOkrypt"), value(browser, "mmoKrypt")) != ("k", ""):
        fail("K typed into the upper box did more than type")
    # Option with a letter that no button carries types its character (Option+Z is "Ω").
    browser.execute_script("window.addEventListener('keydown', (event) => {"
                           " window.optionZTaken = event.defaultPrevented; })")
    browser.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": "rawKeyDown", "modifiers": 1, "key": "Ω", "code": "KeyZ",
        "windowsVirtualKeyCode": 90})
    if browser.execute_script("return window.optionZTaken") is not False:
        fail("Option+Z, which no button carries, was kept from typing")


def touch_targets(browser, url):
    """Where the pointer is a finger every control is at least 24 x 24 CSS pixels."""
    for name, metrics in [("a phone held sideways", (844, 390, 3, True)),
                          ("a tablet", (1024, 768, 2, True)), ("a phone", PHONE)]:
        with device(browser, *metrics):
            open_page(browser, url)
            small = browser.execute_script("""
                return [...document.querySelectorAll("button, textarea, input")].map((e) =>
                    [e.id, e.getBoundingClientRect()]).filter(([, r]) =>
                    r.width < 24 || r.height < 24).map(([id, r]) =>
                    `${id} ${Math.round(r.width)} x ${Math.round(r.height)}`);""")
            if small:
                fail(f"{name}: too small for a finger: {', '.join(small)}")
            screen, page = widths(browser)
            if page > screen:
                fail(f"{name}: the page is {page} px wide on a screen of {screen}")


def luminance(colour):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = colour
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)


def rgb(css, under=(255, 255, 255)):
    """A computed colour as red, green and blue, laid over the colour under it when translucent."""
    parts = [float(p) for p in re.findall(r"[\d.]+", css)]
    red, green, blue = parts[:3]
    alpha = parts[3] if len(parts) > 3 else 1
    return tuple(alpha * c + (1 - alpha) * u for c, u in zip((red, green, blue), under))


def contrast_ratio(one, other):
    lighter, darker = sorted([luminance(one), luminance(other)], reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def contrast(browser, url):
    """The focus ring and the edges of the boxes and buttons stand out from the window by at
    least 3:1, light and dark."""
    for scheme in ["light", "dark"]:
        with device(browser, 1024, 768, 1, dark=scheme == "dark"):
            open_page(browser, url)
            window = rgb(browser.execute_script(
                "return getComputedStyle(document.querySelector('.window')).backgroundColor"))
            edges = browser.execute_script("""
                return ["mmoOkrypt", "mmoKrypt", "SpinEdit1", "cmdKonvertera"].map((id) =>
                    [id, getComputedStyle(document.getElementById(id)).borderTopColor]);""")
            # The focus ring as the keyboard shows it: Tab from the upper box to the lower.
            element(browser, "mmoOkrypt").send_keys(Keys.TAB)
            ring = browser.execute_script(
                "const style = getComputedStyle(document.activeElement, null);"
                "return [document.activeElement.id + ' focus ring',"
                " style.outlineStyle === 'none' ? 'rgba(0, 0, 0, 0)' : style.outlineColor]")
            for name, css in edges + [ring]:
                ratio = contrast_ratio(rgb(css, window), window)
                if ratio < 3:
                    fail(f"{scheme}: {name} {css} on the window's {window}: {ratio:.2f}:1")


TEXT_SPACING = ("* { line-height: 1.5 !important; letter-spacing: 0.12em !important;"
                " word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }")


def text_spacing(browser, url):
    """With the text spacing a reader may set, every button's caption stays inside it."""
    for name, metrics in [("desktop", None), ("phone", PHONE)]:
        with device(browser, *metrics) if metrics else contextlib.nullcontext():
            open_page(browser, url)
            clipped = browser.execute_script("""
                const style = document.createElement("style");
                style.textContent = arguments[0];
                document.head.append(style);
                return [...document.querySelectorAll(".window > button")].filter((button) => {
                    const range = document.createRange();
                    range.selectNodeContents(button);
                    const text = range.getBoundingClientRect();
                    const box = button.getBoundingClientRect();
                    return text.left < box.left || text.right > box.right ||
                        text.top < box.top || text.bottom > box.bottom;
                }).map((button) => button.id);""", TEXT_SPACING)
            if clipped:
                fail(f"{name}: with wider text spacing the captions overflow {clipped}")


def tab_order_on_phone(browser, url):
    """On a phone the Tab key goes through the controls in the window's order."""
    with device(browser, *PHONE):
        open_page(browser, url)
        seen = []
        for _ in range(8):
            active = browser.switch_to.active_element
            seen.append(active.get_attribute("id"))
            active.send_keys(Keys.TAB)
        window = ["mmoOkrypt", "mmoKrypt", "cmdErase", "cmdKonvertera", "cmdAvsluta",
                  "SpinEdit1", "cmdKopiera", "cmdKlistrain"]
        if seen != window:
            fail(f"on a phone Tab goes {seen}, the window {window}")


def thumbs_on_phone(browser, url):
    """On a phone, upright and held sideways: Klistra in and Kopiera right under their own
    boxes, Konvertera beside the step box, and Töm textrutor and Avsluta, which lose the text,
    out of a slip's reach (48 px) of Konvertera. The upper box does not capitalise, correct or
    spell-check a scrambled text, and the step box asks for a keyboard with a minus sign."""
    SLIP = 48
    for name, metrics in [("a phone", PHONE), ("a phone held sideways", (844, 390, 3, True))]:
        with device(browser, *metrics):
            open_page(browser, url)
            at = {id: rect(browser, id) for id in [
                "mmoOkrypt", "mmoKrypt", "cmdKlistrain", "cmdKopiera", "cmdKonvertera",
                "cmdErase", "cmdAvsluta"]}
            at["spin"] = browser.execute_script(
                "return document.getElementById('SpinEdit1').parentElement"
                ".getBoundingClientRect().toJSON()")
            for button, box in [("cmdKlistrain", "mmoOkrypt"), ("cmdKopiera", "mmoKrypt")]:
                gap = at[button]["top"] - at[box]["bottom"]
                if not 0 <= gap <= 16:
                    fail(f"{name}: {button} stands {gap:.0f} px under {box}")
            konvertera, spin = at["cmdKonvertera"], at["spin"]
            if abs(konvertera["top"] - spin["top"]) > 4 or konvertera["left"] < spin["right"]:
                fail(f"{name}: Konvertera is not beside the step box")
            for risky in ["cmdErase", "cmdAvsluta"]:
                one = at[risky]
                apart = max(one["left"] - konvertera["right"], konvertera["left"] - one["right"],
                            one["top"] - konvertera["bottom"], konvertera["top"] - one["bottom"])
                if apart < SLIP:
                    fail(f"{name}: {risky} stands {apart:.0f} px from Konvertera")
    upper = element(browser, "mmoOkrypt")
    said = [upper.get_dom_attribute(name)
            for name in ["autocapitalize", "autocorrect", "spellcheck"]]
    if said != ["off", "off", "false"]:
        fail(f"the upper box has autocapitalize, autocorrect and spellcheck {said}")
    mode = element(browser, "SpinEdit1").get_dom_attribute("inputmode")
    if mode in ("numeric", "decimal", "tel"):
        fail(f"the step box asks for the keyboard '{mode}', which may have no minus sign")


def watch_for_busy_sign(browser, box):
    """Notes in window.busyDrawn whether a frame is drawn with the busy sign while `box` is
    still empty."""
    browser.execute_script("""
        window.busyDrawn = false;
        const look = () => {
            const busy = document.querySelector("[aria-busy=true]") !== null &&
                document.getElementById("status").textContent !== "";
            if (busy && document.getElementById(arguments[0]).value === "") {
                window.busyDrawn = true;
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);""", box)


def busy_sign_drawn(browser, what):
    if not browser.execute_script("return window.busyDrawn"):
        fail(f"no busy sign was drawn before the long {what}")
    wait_for("the busy sign stayed", lambda: not element(browser, "status").text and
             browser.execute_script("return document.querySelector('[aria-busy=true]') === null"))


def busy_sign(browser, url):
    """Before a long conversion the page shows that it works, and that sign is drawn before the
    work starts."""
    browser.execute_script("document.getElementById('mmoOkrypt').value = arguments[0]",
                           "Smörgåsbord är gott. " * 50000)
    watch_for_busy_sign(browser, "mmoKrypt")
    element(browser, "cmdKonvertera").click()
    wait_for("Konvertera gave no result",
             lambda: len(value(browser, "mmoKrypt")) == 50000 * 21)
    busy_sign_drawn(browser, "conversion")


def undo_paste(browser, url):
    """Ctrl+Z takes back what Klistra in put into the upper box, as it does a Ctrl+V, whatever
    its length and its line breaks, and Ctrl+Y puts it back; the text goes in at the caret or
    over the selection, and the focus stays on the button."""
    rows = [("a word at the caret", "klistrat", False),
            ("three lines at the caret", "ett\ntvå\ntre", False),
            ("250 lines over the selection", "en rad i ett långt brev\n" * 250, True),
            ("3000 lines ended by CR over the selection", "en rad\r" * 3000, True),
            ("2000 lines ended by CR LF at the caret", "en rad\r\n" * 2000, False)]
    for name, pasted, over_selection in rows:
        open_page(browser, url)
        box = element(browser, "mmoOkrypt")
        box.send_keys("Mitt viktiga brev")
        box.send_keys(Keys.CONTROL, "a") if over_selection else box.send_keys(Keys.ARROW_LEFT)
        write_clipboard(browser, pasted)
        element(browser, "cmdKlistrain").click()
        lines = pasted.replace("\r\n", "\n").replace("\r", "\n")
        expected = lines if over_selection else "Mitt viktiga bre" + lines + "v"
        wait_for(f"{name}: Klistra in did not paste", lambda: value(browser, "mmoOkrypt") == expected)
        if browser.switch_to.active_element.get_attribute("id") != "cmdKlistrain":
            fail(f"{name}: Klistra in moved the focus")
        box.send_keys(Keys.CONTROL, "z")
        wait_for(f"{name}: Ctrl+Z after Klistra in left '{value(browser, 'mmoOkrypt')[:40]}'",
                 lambda: value(browser, "mmoOkrypt") == "Mitt viktiga brev")
        box.send_keys(Keys.CONTROL, "y")
        wait_for(f"{name}: Ctrl+Y after Ctrl+Z left '{value(browser, 'mmoOkrypt')[:40]}'",
                 lambda: value(browser, "mmoOkrypt") == expected)


def step_for_screen_readers(browser, url):
    """The spin button's value is the one in range that a click on a command uses, and its text
    says what the box holds."""
    rows = [("in range", "3", "3", ["3"]),
            ("beyond the range", "50", "10", ["50", "10"]),
            ("empty", "", "-10", ["-10"]),
            ("a lone sign", "-", "-10", ["-10"])]
    for name, typed, now, words in rows:
        type_step(browser, typed)
        box = element(browser, "SpinEdit1")
        said = (box.get_attribute("aria-valuenow"), box.get_attribute("aria-valuetext") or "")
        if said[0] != now or not all(word in said[1] for word in words):
            fail(f"{name}: '{typed}' is said as value {said[0]}, '{said[1]}'")


def unseen_characters(browser, url):
    """Each character that a shift gives but a text box draws as nothing or as a blank box
    (the soft hyphen, the five bytes Windows-1252 leaves undefined) is shown as something that
    can be seen and told from the others and from a hyphen; Kopiera still copies the characters
    themselves."""
    sources = ",¬€ŒŽ\u008fœ"  # under step 1: '-', the soft hyphen, 0x81 0x8D 0x8F 0x90 0x9D
    drawn = []
    for source in sources:
        shown = converted_with(browser, source, "1")
        drawn.append(browser.execute_script("""
            const canvas = document.createElement("canvas");
            canvas.width = 120;
            canvas.height = 24;
            const context = canvas.getContext("2d");
            context.font = getComputedStyle(document.getElementById("mmoKrypt")).font;
            context.fillText(arguments[0], 2, 18);
            const pixels = context.getImageData(0, 0, 120, 24).data;
            return pixels.some((p) => p !== 0) ? pixels.join(",") : "";""", shown))
    shifted = reference.shifted(sources, 1)
    for source, target, picture in zip(sources, shifted, drawn):
        if not picture:
            fail(f"U+{ord(target):04X} ('{source}' under step 1) is drawn as nothing")
        twins = [f"U+{ord(t):04X}" for t, p in zip(shifted, drawn) if p == picture and t != target]
        if twins:
            fail(f"U+{ord(target):04X} looks like {', '.join(twins)}")
    # The whole result, and the three letters after those characters, selected in the box.
    text = sources + "\nabc"
    converted_with(browser, text, "1")
    expected = reference.shifted(text.replace("\n", "\r\n"), 1).replace("\r\n", "\n")
    for name, selection, copy in [("all", "select()", expected),
                                  ("the last three", "setSelectionRange(box.value.length - 3,"
                                   " box.value.length)", expected[-3:])]:
        browser.execute_script(f"const box = document.getElementById('mmoKrypt'); box.{selection}")
        copied = copied_by_kopiera(browser, name)
        if copied != copy:
            fail(f"{name}: Kopiera copied {copied!r}, the rule gives {copy!r}")


def copy_whole_characters(browser, url):
    """A selection that ends or starts between the two halves of a character beyond the Basic
    Multilingual Plane copies the whole character, never half of it."""
    converted_with(browser, "a\U0001F600b", "1")  # shown as "b😀c"
    for name, start, end, copy in [("ending inside the emoji", 0, 2, "b\U0001F600"),
                                   ("starting inside the emoji", 2, 4, "\U0001F600c")]:
        browser.execute_script(
            "document.getElementById('mmoKrypt').setSelectionRange(arguments[0], arguments[1])",
            start, end)
        copied = copied_by_kopiera(browser, name)
        if copied != copy:
            fail(f"{name}: Kopiera copied {copied!r}, expected {copy!r}")


def button_look(browser, id="cmdKonvertera"):
    return browser.execute_script(
        "const style = getComputedStyle(document.getElementById(arguments[0]));"
        "return [style.color, style.borderTopColor]", id)


def while_loading(browser, url):
    """Until the page has its core it says so and its buttons look as disabled as they are; a
    step typed meanwhile is kept as the box filters it or not taken at all; once the page is
    ready the focus stays where the user put it and Konvertera uses the step the box shows."""
    served = Site(sys.argv[1], held=(".wasm",))
    try:
        # Not browser.get, which would wait for the held file.
        browser.execute_script("location.href = arguments[0]", served.url)
        said = wait_for("the loading page said nothing", lambda: browser.execute_script(
            "const status = document.getElementById('status');"
            "return document.readyState !== 'loading' && status && status.textContent"))
        if "Laddar" not in said:
            fail(f"while loading the page says '{said}'")
        loading_look = button_look(browser)
        element(browser, "mmoOkrypt").send_keys("abc")
        box = element(browser, "SpinEdit1")
        box.click()
        box.send_keys(Keys.END, "5x")
        typed = value(browser, "SpinEdit1")
        if typed not in ("1", "15"):
            fail(f"before the page was ready the step box took '{typed}'")
        served.release()
        wait_for("the page did not start", lambda: browser.execute_script(
            "return document.documentElement.dataset.ready === 'true'"))
        if element(browser, "status").text:
            fail(f"once ready the page still says '{element(browser, 'status').text}'")
        if button_look(browser) == loading_look:
            fail(f"a disabled button looks as an enabled one: {loading_look}")
        if value(browser, "SpinEdit1") != typed:
            fail(f"the step box showed '{typed}', once ready '{value(browser, 'SpinEdit1')}'")
        if browser.switch_to.active_element.get_attribute("id") != "SpinEdit1":
            fail("once ready the focus left the step box")
        alt(browser, "k")
        expected = reference.shifted("abc", int(typed))
        if value(browser, "mmoKrypt") != expected:
            fail(f"with the step box showing {typed} 'abc' became "
                 f"'{value(browser, 'mmoKrypt')}', expected '{expected}'")
    finally:
        served.stop()


def broken_deploy(browser, url):
    """A new version whose core is cut short but served with 200, after a good one: the page
    goes on with the good version, online and offline, visit after visit."""
    with tempfile.TemporaryDirectory() as folder:
        deployed = os.path.join(folder, "site")
        shutil.copytree(sys.argv[1], deployed)
        served = Site(deployed)
        try:
            open_page(browser, served.url)
            wait_for("no service worker took the page", lambda: controlled(browser))
            kept = cache_names(browser)
            deploy_next_version(deployed)
            core_path = os.path.join(deployed, site_file(deployed, "vridomat", ".wasm"))
            os.truncate(core_path, os.path.getsize(core_path) // 2)
            for visit in range(1, 4):
                open_page(browser, served.url)
                if converted_with(browser, "abc", "1") != "bcd":
                    fail(f"visit {visit} after the broken version did not convert")
                wait_for(f"visit {visit}: the new version's worker never finished", lambda:
                         browser.execute_async_script(
                             "navigator.serviceWorker.getRegistration().then((r) =>"
                             " arguments[0](r && !r.installing))"))
            if cache_names(browser) != kept:
                fail(f"the good version's cache {kept} became {cache_names(browser)}")
        finally:
            served.stop()
        open_page(browser, served.url)
        if converted_with(browser, "abc", "1") != "bcd":
            fail("offline after the broken version, the page did not convert")


def no_worker_on_caching_host(browser, url):
    """Without a service worker (site data blocked), on a host that lets files be cached for ten
    minutes, a new version put there and the page reloaded: one version runs whole, never the
    new page with the old scripts."""
    added = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "delete Navigator.prototype.serviceWorker;"})["identifier"]
    with tempfile.TemporaryDirectory() as folder:
        deployed = os.path.join(folder, "site")
        shutil.copytree(sys.argv[1], deployed)
        served = Site(deployed, headers={"Cache-Control": "max-age=600"})
        try:
            open_page(browser, served.url)
            deploy_next_version(deployed)
            browser.refresh()
            wait_for("the reloaded page did not start", lambda: browser.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            page, scripts = browser.execute_script(
                "return [document.querySelector('meta[name=vridomat-build]') !== null,"
                " document.documentElement.dataset.build === 'next']")
            if page != scripts:
                fail(f"the page of the {'new' if page else 'first'} version ran the scripts of "
                     f"the {'new' if scripts else 'first'}")
        finally:
            browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                    {"identifier": added})
            served.stop()


def busy_paste(browser, url):
    """Before Klistra in puts a long text into the upper box the page shows that it works, and
    that sign is drawn before the work starts."""
    pasted = "Smörgåsbord är gott. " * 100000
    write_clipboard(browser, pasted)
    watch_for_busy_sign(browser, "mmoOkrypt")
    element(browser, "cmdKlistrain").click()
    wait_for("Klistra in did not paste", lambda: len(value(browser, "mmoOkrypt")) == len(pasted))
    busy_sign_drawn(browser, "paste")


def drag_from_lower_box(browser, url):
    """A drag of the lower box's selection, and a middle-click paste of it, carry what Kopiera
    copies, not the pictures shown for its characters."""
    source = "a¬~€b"
    expected = reference.shifted(source, 1)
    converted_with(browser, source, "1")
    browser.execute_script("document.getElementById('mmoOkrypt').value = ''")
    # The lower box's text selected with the mouse, then a middle-click in the upper box.
    lower, upper = rect(browser, "mmoKrypt"), rect(browser, "mmoOkrypt")
    mouse = functools.partial(browser.execute_cdp_cmd, "Input.dispatchMouseEvent")
    mouse({"type": "mousePressed", "x": lower["left"] + 3, "y": lower["top"] + 8,
           "button": "left", "buttons": 1, "clickCount": 1})
    for moved in range(10, 200, 20):
        mouse({"type": "mouseMoved", "x": lower["left"] + moved, "y": lower["top"] + 8,
               "button": "left", "buttons": 1})
    mouse({"type": "mouseReleased", "x": lower["left"] + 200, "y": lower["top"] + 8,
           "button": "left", "buttons": 0, "clickCount": 1})
    for kind, buttons in [("mousePressed", 4), ("mouseReleased", 0)]:
        mouse({"type": kind, "x": upper["left"] + 20, "y": upper["top"] + 8, "button": "middle",
               "buttons": buttons, "clickCount": 1})
    pasted = wait_for("a middle-click in the upper box pasted nothing",
                      lambda: value(browser, "mmoOkrypt"))
    if pasted != expected:
        fail(f"a middle-click pastes {pasted!r} from the lower box, Kopiera copies {expected!r}")
    # The whole lower box selected, and dragged with the mouse into the emptied upper box.
    browser.execute_script("document.getElementById('mmoOkrypt').value = '';"
                           "document.getElementById('mmoKrypt').select()")
    start = (lower["left"] + 10, lower["top"] + 8)
    end = (upper["left"] + 40, upper["top"] + 20)
    mouse({"type": "mousePressed", "x": start[0], "y": start[1], "button": "left", "buttons": 1,
           "clickCount": 1})
    for step in range(1, 21):
        mouse({"type": "mouseMoved", "x": start[0] + (end[0] - start[0]) * step / 20,
               "y": start[1] + (end[1] - start[1]) * step / 20, "button": "left", "buttons": 1})
    mouse({"type": "mouseReleased", "x": end[0], "y": end[1], "button": "left", "buttons": 0,
           "clickCount": 1})
    dragged = wait_for("a drag from the lower box dropped nothing",
                       lambda: value(browser, "mmoOkrypt"))
    if dragged != expected:
        fail(f"a drag from the lower box carries {dragged!r}, Kopiera copies {expected!r}")


def arrows_other_buttons(browser, url):
    """Only the primary mouse button steps with an arrow: a right-click, a middle-click, and
    either held down past the repeat, leave the step as it was."""
    type_step(browser, "0")
    at = rect(browser, "up")
    x, y = at["left"] + at["width"] / 2, at["top"] + at["height"] / 2
    mouse = functools.partial(browser.execute_cdp_cmd, "Input.dispatchMouseEvent")
    for button, buttons in [("right", 2), ("middle", 4)]:
        for held in [False, True]:
            browser.execute_script("window.heldSince = performance.now()")
            mouse({"type": "mousePressed", "x": x, "y": y, "button": button, "buttons": buttons,
                   "clickCount": 1})
            if held:
                wait_for("the page's clock did not run", lambda: browser.execute_script(
                    "return performance.now() - window.heldSince > 800"))
            mouse({"type": "mouseReleased", "x": x, "y": y, "button": button, "buttons": 0,
                   "clickCount": 1})
            if value(browser, "SpinEdit1") != "0":
                fail(f"{'held' if held else 'a click'} with the {button} button on the up arrow "
                     f"stepped to {value(browser, 'SpinEdit1')}")


def composed_step(browser, url):
    """A text an input method composes into the step box is refused as typed letters are: a
    letter, or letters with a number; a composed number is taken."""
    rows = [("a composed 'ab'", "ab", "7"), ("a dead key's é", "é", "7"),
            ("a composed '1a'", "1a", "7"), ("a composed '2'", "2", "72")]
    for name, composed, expected in rows:
        type_step(browser, "7")
        cdp = browser.execute_cdp_cmd
        cdp("Input.imeSetComposition", {"text": composed, "selectionStart": len(composed),
                                        "selectionEnd": len(composed)})
        cdp("Input.insertText", {"text": composed})
        if value(browser, "SpinEdit1") != expected:
            fail(f"{name}: the step box holds '{value(browser, 'SpinEdit1')}', expected "
                 f"'{expected}'")


def space_presses_once(browser, url):
    """Space on a focused button presses it once."""
    write_clipboard(browser, "x")
    browser.execute_script("document.getElementById('cmdKlistrain').focus()")
    webdriver.ActionChains(browser).send_keys(" ").perform()
    wait_for("Space on Klistra in did not paste", lambda: value(browser, "mmoOkrypt") != "")
    if value(browser, "mmoOkrypt") != "x":
        fail(f"Space on Klistra in pasted '{value(browser, 'mmoOkrypt')}'")


def heard_after_commands(browser, url):
    """Each command tells a screen reader what it did, without showing it, also a second time
    the same."""
    rows = [("Konvertera", "cmdKonvertera", "Texten är konverterad."),
            ("Konvertera again", "cmdKonvertera", "Texten är konverterad."),
            ("Kopiera with nothing selected", "cmdKopiera", "Ingenting är markerat i Ändrad text."),
            ("Töm textrutor", "cmdErase", "Textrutorna är tömda."),
            ("Klistra in", "cmdKlistrain", "Inklistrat."),
            ("Klistra in of an empty clipboard", "cmdKlistrain", "Urklipp har ingen text.")]
    browser.execute_script("document.getElementById('mmoOkrypt').value = 'abc'")
    for name, button, said in rows:
        browser.execute_script("""
            window.heard = [];
            new MutationObserver(() => window.heard.push(
                document.getElementById("heard").textContent)).observe(
                document.getElementById("heard"), { childList: true, characterData: true,
                                                    subtree: true });""")
        write_clipboard(browser, "" if "empty" in name else "klistrat")
        element(browser, button).click()
        wait_for(f"{name}: a screen reader heard {browser.execute_script('return window.heard')}",
                 lambda: said in browser.execute_script("return window.heard"))
        if name.startswith("Klistra in") and len(set(browser.execute_script(
                "return window.heard")) - {""}) != 1:
            fail(f"{name}: a screen reader heard {browser.execute_script('return window.heard')}")
    if rect(browser, "heard")["width"] > 1:
        fail("what a screen reader is told is shown")


def offline(browser, url, served):
    """After the first visit the page works with the server gone."""
    open_page(browser, url)
    wait_for("no service worker took the page", lambda: browser.execute_async_script(
        "navigator.serviceWorker.ready.then(() => arguments[0](true), () => arguments[0](false))"))
    served.stop()
    open_page(browser, url)
    if converted_with(browser, "abc", "1") != "bcd":
        fail("offline, the page did not convert")


def main():
    failures = []
    served = Site(sys.argv[1])
    tests = [exactness, step_box, arrows_repeat, erase, avsluta_ends, refused_paste, layout,
             design, audit, narrow_layout, long_result_scrolls, copy_fallback, core_missing,
             update_through_cache, trusted_types, letter_keys, touch_targets, contrast,
             text_spacing, tab_order_on_phone, thumbs_on_phone, busy_sign, undo_paste, step_for_screen_readers,
             unseen_characters, copy_whole_characters, while_loading, broken_deploy,
             no_worker_on_caching_host, busy_paste, drag_from_lower_box, arrows_other_buttons,
             composed_step, space_presses_once, heard_after_commands,
             # Last: it stops the server.
             functools.partial(offline, served=served)]
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        try:
            clipboard_permission(browser, served.url, "granted")
            open_page(browser, served.url)
            for test in tests:
                name = getattr(test, "__name__", None) or test.func.__name__
                if sys.argv[3:] and name not in sys.argv[3:]:
                    continue
                try:
                    open_page(browser, served.url)
                    test(browser, served.url)
                    print(f"PASS: {name}")
                except (AssertionError, JavascriptException) as error:
                    failures.append(name)
                    print(f"FAIL: {name}: {error}")
        finally:
            browser.quit()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
