#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition in a real browser: Debian's headless Chromium, driven through chromedriver by
Debian's Selenium, on the site served from 127.0.0.1 for the run with the clipboard allowed.

Usage: page.py SITE-FOLDER AXE-MIN-JS
"""
import functools
import http.server
import os
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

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
    """The site on a port of its own, which a test may stop to take the page offline."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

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


def clipboard_permission(browser, url, setting):
    for name in ["clipboard-read", "clipboard-write"]:
        browser.execute_cdp_cmd("Browser.setPermission", {
            "origin": url.rstrip("/"), "permission": {"name": name}, "setting": setting})


def write_clipboard(browser, text):
    error = browser.execute_async_script(
        "navigator.clipboard.writeText(arguments[0]).then(() => arguments[1](null),"
        " (e) => arguments[1](String(e)))", text)
    if error:
        fail(f"the test could not write the clipboard: {error}")


def read_clipboard(browser):
    return browser.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]('!' + e))")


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
        write_clipboard(browser, "före kopieringen")
        element(browser, "cmdKopiera").click()
        expected = reference.shifted(reference.text(), step).replace(
            "\r\n", "\n").replace("\0", "\u2400")
        copied = wait_for(f"step {step}: Kopiera did not copy",
                          lambda: (c := read_clipboard(browser)) != "före kopieringen" and c)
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
        let last = box.value;
        document.getElementById("up").addEventListener("pointerdown",
            () => { window.pressedAt = performance.now(); }, { capture: true, once: true });
        setInterval(() => {
            if (box.value !== last) {
                last = box.value;
                window.stepTimes.push(performance.now());
            }
        }, 2);""")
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
    type_step(browser, "4")
    converted_with(browser, "abc", "4")
    alt(browser, "t")
    if (value(browser, "mmoOkrypt"), value(browser, "mmoKrypt"), value(browser, "SpinEdit1")) != (
            "", "", "4"):
        fail("Töm textrutor did not empty both boxes and leave the step")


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
    """axe-core over the page as a desktop and as a phone shows it."""
    with open(sys.argv[2], encoding="utf-8") as script:
        axe = script.read()
    for width, height in [(1024, 768), (390, 844)]:
        browser.set_window_size(width, height)
        open_page(browser, url)
        browser.execute_script(axe)
        found = browser.execute_async_script(
            "axe.run(document).then((r) => arguments[0](r.violations.map((v) =>"
            " v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))")
        if found:
            fail(f"axe-core at {width} x {height}: {found}")
        box = element(browser, "SpinEdit1")
        if (box.get_attribute("role"), box.get_attribute("aria-valuenow")) != ("spinbutton", "1"):
            fail("the step box is no spin button with its value")
        name = browser.execute_script(
            "return document.querySelector('label[for=SpinEdit1]').textContent")
        if name != "Antal steg":
            fail(f"the step box is labelled '{name}'")
    browser.set_window_size(1024, 768)


def layout(browser, url):
    """On a desktop each control stands where the core's design table puts it, as in the
    windows; on a phone the same controls fill the width."""
    designed = browser.execute_async_script("""
        import("./vridomat.js").then((m) => m.default()).then((core) => {
            const rows = [];
            for (let i = 0; i < core._vridomat_control_count(); i++) {
                const length = core._vridomat_control_name(i, 0);
                const at = core._malloc(length);
                core._vridomat_control_name(i, at);
                const name = new TextDecoder().decode(core.HEAPU8.slice(at, at + length));
                rows.push([name, ...[0, 1, 2, 3].map((w) => core._vridomat_control_setting(i, w))]);
            }
            arguments[0](rows);
        });""")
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
    for name in ["mmoOkrypt", "mmoKrypt", "cmdKonvertera", "cmdKlistrain"]:
        if element(browser, name).size["width"] < page_width - 40:
            fail(f"on a phone {name} does not fill the width")
    browser.set_window_size(1024, 768)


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
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        try:
            clipboard_permission(browser, served.url, "granted")
            open_page(browser, served.url)
            for test in [exactness, step_box, arrows_repeat, erase, refused_paste, layout, audit]:
                try:
                    open_page(browser, served.url)
                    test(browser, served.url)
                    print(f"PASS: {test.__name__}")
                except (AssertionError, JavascriptException) as error:
                    failures.append(test.__name__)
                    print(f"FAIL: {test.__name__}: {error}")
            try:
                offline(browser, served.url, served)
                print("PASS: offline")
            except (AssertionError, JavascriptException) as error:
                failures.append("offline")
                print(f"FAIL: offline: {error}")
        finally:
            browser.quit()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
