#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition's numbers, in Debian's headless Chromium (run after scripts/web build):
the site's size compressed, Konvertera on 10 MB of Swedish text beside the browser just putting
the same text into the lower box, the WebAssembly shift alone in GB/s, and the first paint of a
cold load from 127.0.0.1. Not a test: the figures are compared within one run.

Usage: bench/web.py [SITE-FOLDER]   (build-web/ unless given)
"""
import gzip
import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from page import Site, open_page, start_browser  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web")
SWEDISH = ("Smörgåsbord är gott, sade Åsa. Rad två: ÅÄÖ och “citat” – 5 € för två. ")
TEN_MB = 10 * 1000 * 1000


def site_size():
    raw = compressed = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as file:
            data = file.read()
        raw += len(data)
        compressed += len(gzip.compress(data, 9))
    print(f"site: {raw / 1000:.1f} kB, {compressed / 1000:.1f} kB with gzip -9 (goal: under 100 kB)")


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    site_size()
    served = Site(site)
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        browser.set_script_timeout(900)
        try:
            browser.get(served.url)
            paint = browser.execute_async_script("""
                const done = arguments[0];
                const look = () => {
                    const entry = performance.getEntriesByName("first-contentful-paint")[0];
                    entry ? done(entry.startTime) : setTimeout(look, 20);
                };
                look();""")
            print(f"first contentful paint, cold: {paint:.0f} ms (goal: under 300 ms)")
            open_page(browser, served.url)
            # Each round: Konvertera by its button and, alternately, the same shown text put into
            # the box alone; both timed up to the frame after, so that layout counts for both.
            times = browser.execute_async_script("""
                const [text, rounds, done] = arguments;
                const input = document.getElementById("mmoOkrypt");
                const output = document.getElementById("mmoKrypt");
                const step = document.getElementById("SpinEdit1");
                input.value = text;
                const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
                const konvertera = [], alone = [];
                (async () => {
                    for (let round = 0; round < rounds; round++) {
                        step.value = String(1 + (round % 2));
                        let t0 = performance.now();
                        document.getElementById("cmdKonvertera").click();
                        await frame();
                        konvertera.push(performance.now() - t0);
                        const shown = output.value;
                        output.value = "";
                        await frame();
                        t0 = performance.now();
                        output.value = shown;
                        await frame();
                        alone.push(performance.now() - t0);
                    }
                    done([konvertera, alone]);
                })();""", (SWEDISH * (TEN_MB // len(SWEDISH) + 1))[:TEN_MB], 5)
            konvertera, alone = median(times[0]), median(times[1])
            print(f"10 MB: Konvertera {konvertera:.0f} ms, the box alone {alone:.0f} ms: "
                  f"{konvertera / alone:.2f}x (goal: at most 2x)")
            rate = browser.execute_async_script("""
                const [units, done] = arguments;
                import("./vridomat.js").then((m) => m.default()).then((core) => {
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
                });""", TEN_MB)
            print(f"WebAssembly shift alone: {rate:.2f} GB/s of UTF-16 "
                  "(compare build/bench/bench_window_text: characters/s x 2 bytes)")
        finally:
            browser.quit()
            served.stop()


main()
