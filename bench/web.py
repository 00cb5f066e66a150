#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition's numbers, in Debian's headless Chromium (run after scripts/web build): the
site's size compressed; the first paint of a cold load and of a load from the service worker;
the time to first use of a cold load on DevTools' Slow 3G and Fast 3G; Klistra in of 3000 lines
ended by CR beside the same lines ended by LF; the update path through a host that lets files be
cached for ten minutes; Konvertera of 1 and 10 MB of Swedish text beside the browser just putting
the same text into the lower box, each with the longest task the page ran and the renderer's
peak memory; and the WebAssembly shift alone. Given an earlier build of the site too, the load
and the paste are measured on both, side by side. Not a test: the figures are compared within
one run.

Usage: bench/web.py [SITE-FOLDER [EARLIER-SITE-FOLDER]]   (build-web/ unless given)
"""
import gzip
import os
import re
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from page import (Site, cache_names, clipboard_permission, controlled,  # noqa: E402
                  core_module, deploy_next_version, open_page, start_browser, wait_for)

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web")
earlier = sys.argv[2] if len(sys.argv) > 2 else None
SWEDISH = ("Smörgåsbord är gott, sade Åsa. Rad två: ÅÄÖ och “citat” – 5 € för två.\n")
MB = 1000 * 1000


def site_size():
    raw = compressed = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as file:
            data = file.read()
        raw += len(data)
        compressed += len(gzip.compress(data, 9))
    print(f"site: {raw / 1000:.1f} kB, {compressed / 1000:.1f} kB with gzip -9 "
          "(goal: under 100 kB)")


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def descendants(pid):
    """The processes started, directly or not, by process `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


def renderer_peak_mb(browser):
    """The largest peak resident memory of the browser's renderer processes, in MB."""
    peak = 0
    for pid in descendants(browser.service.process.pid):
        try:
            with open(f"/proc/{pid}/cmdline", encoding="utf-8") as cmdline:
                if "--type=renderer" not in cmdline.read():
                    continue
            with open(f"/proc/{pid}/status", encoding="utf-8") as status:
                peak = max(peak, int(re.search(r"VmHWM:\s+(\d+)", status.read())[1]))
        except (OSError, TypeError):
            continue
    return peak / 1000


def first_paint(browser):
    return browser.execute_async_script("""
        const done = arguments[0];
        const look = () => {
            const entry = performance.getEntriesByName("first-contentful-paint")[0];
            entry ? done(entry.startTime) : setTimeout(look, 20);
        };
        look();""")


def paints(browser, url):
    browser.get(url)
    cold = first_paint(browser)
    open_page(browser, url)
    wait_for("no service worker took the page", lambda: controlled(browser))
    browser.get(url)
    warm = first_paint(browser)
    print(f"first contentful paint: cold {cold:.0f} ms, from the service worker {warm:.0f} ms "
          "(goal: under 300 ms)")


# DevTools' presets: round trip in ms, bytes per second down and up.
NETWORKS = [("Slow 3G", 2000, 50000, 50000), ("Fast 3G", 562.5, 180000, 84375)]


def time_to_use(browser, folder, latency, down, up):
    """From the start of a cold load (an origin of its own) to the page being ready to use, and
    to its first paint, in ms."""
    served = Site(folder)
    try:
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency, "downloadThroughput": down,
            "uploadThroughput": up})
        browser.get(served.url)
        wait_for("the page did not start", lambda: browser.execute_script(
            "return document.documentElement.dataset.ready === 'true'"))
        return browser.execute_script("""
            const ready = performance.getEntriesByName("ready")[0];
            const paint = performance.getEntriesByName("first-contentful-paint")[0];
            return [ready ? ready.startTime : NaN, paint ? paint.startTime : NaN];""")
    finally:
        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        served.stop()


def ready_sooner(browser, sites):
    for network, latency, down, up in NETWORKS:
        figures = []
        for name, folder in sites:
            # The page marks the moment it is ready: the mark is set by the test's own script,
            # so that an earlier page is timed the same way.
            added = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                new MutationObserver((_, observer) => {
                    if (document.documentElement?.dataset.ready === "true") {
                        performance.mark("ready");
                        observer.disconnect();
                    }
                }).observe(document, { attributes: true, subtree: true });"""})["identifier"]
            try:
                runs = [time_to_use(browser, folder, latency, down, up) for _ in range(3)]
            finally:
                browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added})
            ready, paint = median([r[0] for r in runs]), median([r[1] for r in runs])
            figures.append(ready)
            print(f"{network}: {name}: ready to use {ready:.0f} ms, first paint {paint:.0f} ms "
                  f"({ready / latency:.1f} round trips)")
        if len(figures) == 2:
            print(f"{network}: this build is ready in {figures[0] / figures[1]:.2f}x the time "
                  "of the earlier one")


def paste_line_breaks(browser, sites):
    """Klistra in of 3000 lines ended by CR beside 3000 lines ended by LF."""
    for name, folder in sites:
        served = Site(folder)
        try:
            clipboard_permission(browser, served.url, "granted")
            times = {}
            for ending in ["\n", "\r"]:
                open_page(browser, served.url)
                times[ending] = browser.execute_async_script("""
                    const [text, done] = arguments;
                    navigator.clipboard.writeText(text).then(() => {
                        const box = document.getElementById("mmoOkrypt");
                        const t0 = performance.now();
                        document.getElementById("cmdKlistrain").click();
                        const look = () => box.value.length === text.length
                            ? done(performance.now() - t0) : setTimeout(look, 5);
                        look();
                    });""", "en rad med text" + ending * 3000)
            print(f"{name}: Klistra in of 3000 lines: ended by CR {times[chr(13)]:.0f} ms, by LF "
                  f"{times[chr(10)]:.0f} ms: {times[chr(13)] / times[chr(10)]:.2f}x (goal: 1x)")
        finally:
            served.stop()


def update_path(browser):
    """A new version put on a host that sends Cache-Control: max-age=600: at which load it runs,
    and how long after the first load its worker has taken over."""
    with tempfile.TemporaryDirectory() as folder:
        deployed = os.path.join(folder, "site")
        shutil.copytree(site, deployed)
        served = Site(deployed, headers={"Cache-Control": "max-age=600"})
        try:
            open_page(browser, served.url)
            wait_for("no service worker took the page", lambda: controlled(browser))
            deploy_next_version(deployed)
            started = time.monotonic()
            open_page(browser, served.url)
            wait_for("the new version was never taken in",
                     lambda: cache_names(browser) == ["vridomat-next"])
            taken = (time.monotonic() - started) * 1000
            for load in range(2, 6):
                open_page(browser, served.url)
                if browser.execute_script("return document.documentElement.dataset.build"):
                    break
            else:
                load = "none of 5"
            print(f"update through a caching host: the new version runs at load {load} after it "
                  f"is put there; its worker took over {taken:.0f} ms after the first")
        finally:
            served.stop()


def konvertera(browser, url, size, rounds):
    """Konvertera by its button and, alternately, the same shown text put into the box alone;
    both timed up to the frame after, so that layout counts for both."""
    open_page(browser, url)
    times = browser.execute_async_script("""
        const [text, rounds, done] = arguments;
        const input = document.getElementById("mmoOkrypt");
        const output = document.getElementById("mmoKrypt");
        const step = document.getElementById("SpinEdit1");
        input.value = text;
        const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        let longest = 0;
        new PerformanceObserver((list) => {
            for (const task of list.getEntries()) {
                longest = Math.max(longest, task.duration);
            }
        }).observe({ type: "longtask" });
        const konvertera = [], alone = [], longestKonvertera = [], longestAlone = [];
        const stillResult = () => new Promise((r) => {
            const look = () => output.value.length >= text.length ? r() : setTimeout(look, 5);
            look();
        });
        (async () => {
            for (let round = 0; round < rounds; round++) {
                step.value = String(1 + (round % 2));
                await frame();
                longest = 0;
                let t0 = performance.now();
                document.getElementById("cmdKonvertera").click();
                await stillResult();
                await frame();
                konvertera.push(performance.now() - t0);
                const shown = output.value;
                output.value = "";
                await frame();
                longestKonvertera.push(longest);
                longest = 0;
                t0 = performance.now();
                output.value = shown;
                await frame();
                alone.push(performance.now() - t0);
                await frame();
                longestAlone.push(longest);
            }
            done([konvertera, alone, longestKonvertera, longestAlone]);
        })();""", (SWEDISH * (size // len(SWEDISH) + 1))[:size], rounds)
    konvertera_ms, alone_ms = median(times[0]), median(times[1])
    print(f"{size // MB} MB: Konvertera {konvertera_ms:.0f} ms, the box alone {alone_ms:.0f} ms: "
          f"{konvertera_ms / alone_ms:.2f}x (goal: at most 2x); longest task "
          f"{median(times[2]):.0f} ms beside {median(times[3]):.0f} ms; renderer peak "
          f"{renderer_peak_mb(browser):.0f} MB so far")


def shift_rate(browser):
    return browser.execute_async_script("""
        const [units, CORE_MODULE, done] = arguments;
        import(CORE_MODULE).then((m) => m.default()).then((core) => {
            const text = core._malloc(units * 2), out = core._malloc(units * 2);
            const heap = new Uint16Array(core.HEAPU16.buffer, text, units);
            for (let i = 0; i < units; i++) heap[i] = "Smörgåsbord är gott ".charCodeAt(i % 20);
            const rounds = [];
            for (let round = 0; round < 9; round++) {
                const t0 = performance.now();
                core._vridomat_shift(text, units, 1, out);
                rounds.push(performance.now() - t0);
            }
            rounds.sort((a, b) => a - b);
            done(units * 2 / (rounds[4] / 1000) / 1e9);
        });""", 10 * MB, core_module(browser))


def main():
    site_size()
    served = Site(site)
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        browser.set_script_timeout(900)
        try:
            sites = [("this build", site)] + ([("the earlier build", earlier)] if earlier else [])
            ready_sooner(browser, sites)
            paste_line_breaks(browser, sites)
            paints(browser, served.url)
            update_path(browser)
            konvertera(browser, served.url, 1 * MB, 5)
            konvertera(browser, served.url, 10 * MB, 3)
            print(f"WebAssembly shift alone: {shift_rate(browser):.2f} GB/s of UTF-16 "
                  "(compare build/bench/bench_window_text: characters/s x 2 bytes)")
        finally:
            browser.quit()
            served.stop()


main()
