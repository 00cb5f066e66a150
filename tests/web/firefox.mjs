// SPDX-License-Identifier: GPL-3.0-or-later
// The page's journey in the second engine: Debian's Firefox ESR, headless, driven over WebDriver
// BiDi by npm's puppeteer-core, on the site served from 127.0.0.1 by a host that lets files be
// cached for ten minutes: it starts, Klistra in pastes (and Ctrl+Z takes back a paste of 250
// lines), Konvertera converts, Kopiera copies, and a new version put on the host runs by the
// second load after it.
// Usage: node firefox.mjs SITE-FOLDER
import { createHash } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const DEADLINE_MS = 20000;
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png",
};

/** Serves `folder` on a free port of 127.0.0.1. */
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url ?? "/", "http://host").pathname).slice(1);
    const file = path.join(folder, name === "" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream",
      "Cache-Control": "max-age=600",
    });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const sha256 = (data) => createHash("sha256").update(data).digest("hex");

// The rebuild of the site as its build makes it: a changed script that marks the page as the
// build "next", renamed after its content, the page naming it, and the service worker with the
// new hashes and a new cache.
function deployNextVersion(folder) {
  const script = fs.readdirSync(folder).find((name) => /^app(\.[0-9a-f]{16})?\.js$/.test(name));
  const read = (name) => fs.readFileSync(path.join(folder, name), "utf8");
  const before = read(script);
  const after = before + '\ndocument.documentElement.dataset.build = "next";\n';
  const renamed = script === "app.js" ? script : `app.${sha256(after).slice(0, 16)}.js`;
  fs.rmSync(path.join(folder, script));
  fs.writeFileSync(path.join(folder, renamed), after);
  const page = read("index.html");
  const newPage = page.replaceAll(script, renamed);
  fs.writeFileSync(path.join(folder, "index.html"), newPage);
  const worker = read("sw.js").replace(/"vridomat-[0-9a-f]+"/, '"vridomat-next"')
    .replaceAll(script, renamed).replaceAll(sha256(before), sha256(after))
    .replaceAll(sha256(page), sha256(newPage));
  fs.writeFileSync(path.join(folder, "sw.js"), worker);
}

async function waitFor(what, condition) {
  const end = Date.now() + DEADLINE_MS;
  while (Date.now() < end) {
    const result = await condition();
    if (result) {
      return result;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(what);
}

const value = (page, id) => page.$eval(`#${id}`, (element) => element.value);

async function openPage(page, url) {
  await page.goto(url);
  await waitFor("the page did not start", () =>
    page.evaluate(() => document.documentElement.dataset.ready === "true"));
}

async function journey(page, url, folder) {
  await openPage(page, url);

  // Shifted by 3 by the rule, by hand: every character above 32 three places on, the spaces and
  // the line break left.
  const text = "Hej på dig, Åsa!\n";
  const shifted = "Khm sè glj/ Èvd$\n";

  // Ctrl+Z takes back a paste of any length.
  await page.click("#mmoOkrypt");
  await page.keyboard.type("Mitt viktiga brev");
  await page.evaluate(() => navigator.clipboard.writeText("en rad i ett långt brev\n".repeat(250)));
  await page.$eval("#mmoOkrypt", (box) => box.select());
  await page.click("#cmdKlistrain");
  await waitFor("Klistra in did not paste 250 lines", async () =>
    (await value(page, "mmoOkrypt")).length === 250 * 24);
  await page.focus("#mmoOkrypt");
  await page.keyboard.down("Control");
  await page.keyboard.press("z");
  await page.keyboard.up("Control");
  await waitFor("Ctrl+Z did not take back a paste of 250 lines", async () =>
    (await value(page, "mmoOkrypt")) === "Mitt viktiga brev");
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.$eval("#mmoOkrypt", (box) => box.select());
  await page.click("#cmdKlistrain");
  await waitFor("Klistra in did not paste over the selection", async () =>
    (await value(page, "mmoOkrypt")) === text);

  await page.click("#SpinEdit1", { count: 3 });
  await page.keyboard.type("3");
  await page.click("#cmdKonvertera");
  const shown = await value(page, "mmoKrypt");
  if (shown !== shifted) {
    throw new Error(`Konvertera by 3 showed ${JSON.stringify(shown)}, expected ${JSON.stringify(shifted)}`);
  }

  await page.evaluate(() => navigator.clipboard.writeText("före kopieringen"));
  await page.$eval("#mmoKrypt", (box) => box.select());
  await page.click("#cmdKopiera");
  const copied = await waitFor("Kopiera did not copy", async () => {
    const now = await page.evaluate(() => navigator.clipboard.readText());
    return now !== "före kopieringen" && now;
  });
  if (copied !== shifted) {
    throw new Error(`Kopiera copied ${JSON.stringify(copied)}, expected ${JSON.stringify(shifted)}`);
  }

  await waitFor("no service worker took the page", () =>
    page.evaluate(() => navigator.serviceWorker.controller !== null));
  deployNextVersion(folder);
  for (let load = 1; load <= 2; load++) {
    await openPage(page, url);
    if (load === 1) {
      await waitFor("the new version was never taken in", () =>
        page.evaluate(() => caches.keys().then((names) => names.join() === "vridomat-next")));
    }
  }
  if (await page.evaluate(() => document.documentElement.dataset.build) !== "next") {
    throw new Error("the second load after the new version ran the old page");
  }
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vridomat-firefox-"));
  const folder = path.join(work, "site");
  fs.cpSync(process.argv[2], folder, { recursive: true });
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    headless: true,
    userDataDir: path.join(work, "profile"),
    extraPrefsFirefox: {
      // The clipboard without the menu Firefox shows a person before a page may read it.
      "dom.events.testing.asyncClipboard": true,
      "dom.events.asyncClipboard.readText": true,
      "dom.serviceWorkers.enabled": true,
    },
  });
  let failed = false;
  try {
    await journey(await browser.newPage(), url, folder);
    console.log("PASS: firefox_journey");
  } catch (error) {
    console.log(`FAIL: firefox_journey: ${error.message}`);
    failed = true;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
