// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The window: its controls on the core's rules, what each button does, the access keys and the
// clipboard. Every rule of the text and the step is the core's (core.js); the step box is
// TSpinEdit.js.
import { Core } from "./core.js";
import { TMemo } from "./TMemo.js";
import { TSpinEdit } from "./TSpinEdit.js";

/**
 * A control of the page by its id, of the type it is made as.
 * @template {HTMLElement} T
 * @param {string} id
 * @param {new () => T} type
 * @returns {T}
 */
function control(id, type) {
  const element = document.getElementById(id);
  if (!(element instanceof type)) {
    throw new Error(`${id} saknas på sidan`);
  }
  return element;
}

const mmoOkrypt = control("mmoOkrypt", HTMLTextAreaElement);
const mmoKrypt = control("mmoKrypt", HTMLTextAreaElement);
const status = control("status", HTMLElement);
const upperBox = new TMemo(mmoOkrypt);

// The loaded core and the step box on it, given by startWindow.
let core = /** @type {Core} */ (/** @type {unknown} */ (undefined));
let SpinEdit1 = /** @type {TSpinEdit} */ (/** @type {unknown} */ (undefined));

// The window's text holds its line breaks as "\r\n", as a text box of the desktop programs
// gives it; a text area gives "\n".
/** @param {string} boxText */
const windowText = (boxText) => boxText.replace(/\n/g, "\r\n");

/** @param {string} message */
function say(message) {
  status.textContent = message;
}

// Advice for copying and pasting by hand, in the words of the device: a finger on a touch
// screen, the Command key on a Mac, Ctrl elsewhere.
const byFinger = () => matchMedia("(pointer: coarse)").matches;
const onMac = () => /Mac|iPhone|iPad/.test(
  /** @type {Navigator & { userAgentData?: { platform: string } }} */ (navigator).userAgentData
    ?.platform ?? navigator.platform);

function copyAdvice() {
  return "Webbläsaren lät inte sidan kopiera. " + (byFinger()
    ? "Markera texten i rutan Ändrad text, håll fingret på markeringen och välj Kopiera."
    : `Markera texten i rutan Ändrad text och tryck ${onMac() ? "⌘C" : "Ctrl+C"}.`);
}

function pasteAdvice() {
  return "Webbläsaren lät inte sidan läsa urklippet. " + (byFinger()
    ? "Håll fingret i rutan Text som skall ändras och välj Klistra in."
    : `Klistra in med ${onMac() ? "⌘V" : "Ctrl+V"}.`);
}

// The result of the last conversion as the window's text; the lower box shows its shown form.
let result = "";

// A conversion or a paste of a text this long takes long enough to be seen: the page first
// shows that it works, lets the browser draw that, and only then does it.
const LONG_TEXT = 100000;
const workingWindow = /** @type {HTMLElement} */ (document.querySelector(".window"));
const drawn = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
let busy = false;

/**
 * Does `work`, behind the busy sign saying `doing` when it is long. Pressed again while the sign
 * shows, a command does nothing: the work under way is the one asked for.
 * @param {boolean} long
 * @param {string} doing
 * @param {() => void} work
 */
async function whileBusy(long, doing, work) {
  if (busy) {
    return;
  }
  if (long) {
    busy = true;
    workingWindow.setAttribute("aria-busy", "true");
    say(doing);
    await drawn();
  }
  try {
    work();
  } finally {
    if (long) {
      workingWindow.removeAttribute("aria-busy");
      say("");
      busy = false;
    }
  }
}

async function cmdKonverteraClick() {
  // What the command converts is what the boxes hold when it is pressed.
  const text = windowText(mmoOkrypt.value);
  const step = SpinEdit1.Value;
  await whileBusy(text.length >= LONG_TEXT, "Konverterar …", () => {
    const converted = core.shiftText(text, step);
    if (converted === result) {
      return; // the box keeps its selection and scroll position
    }
    mmoKrypt.value = core.shownForm(converted);
    result = converted;
    // Lay the box out now, while a sign still shows, rather than after it is gone.
    void mmoKrypt.scrollHeight;
  });
}

function cmdEraseClick() {
  upperBox.clear();
  mmoKrypt.value = "";
  result = "";
  say("");
}

// The lower box's selection as it goes to the clipboard: the characters themselves, not the
// pictures shown for them, with a NUL as its picture, and line breaks as "\n".
function selectedResult() {
  const { selectionStart, selectionEnd } = mmoKrypt;
  return selectionStart === selectionEnd ? "" : core.clipboardText(result, selectionStart,
    selectionEnd);
}

// Every way of taking text from the lower box (Ctrl+C, the menu, Kopiera, a drag) takes the same
// text.
mmoKrypt.addEventListener("copy", (event) => {
  const text = selectedResult();
  if (text !== "" && event.clipboardData) {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  }
});
mmoKrypt.addEventListener("dragstart", (event) => {
  const text = selectedResult();
  if (text !== "" && event.dataTransfer) {
    event.dataTransfer.setData("text/plain", text);
  }
});

// A middle-click pastes the selection as the browser holds it, which for the lower box is the
// pictures it shows; pasted into the upper box it is what Kopiera copies.
mmoOkrypt.addEventListener("paste", (event) => {
  const { selectionStart, selectionEnd } = mmoKrypt;
  const pasted = event.clipboardData?.getData("text/plain").replace(/\r\n?/g, "\n");
  if (selectionStart === selectionEnd ||
      pasted !== mmoKrypt.value.slice(selectionStart, selectionEnd)) {
    return;
  }
  const text = selectedResult();
  if (text !== pasted) {
    event.preventDefault();
    upperBox.insert(text);
  }
});

// The older way of copying, which browsers allow within a click where the Clipboard API is
// missing (a page over http) or refused: the page's own copy event gives the text.
/** @param {string} text */
function copyByCommand(text) {
  let copied = false;
  /** @param {ClipboardEvent} event */
  const give = (event) => {
    event.clipboardData?.setData("text/plain", text);
    event.preventDefault();
    event.stopImmediatePropagation();
    copied = true;
  };
  document.addEventListener("copy", give, { capture: true });
  try {
    document.execCommand("copy");
  } catch {
    // A browser without the command: copied stays false.
  } finally {
    document.removeEventListener("copy", give, { capture: true });
  }
  return copied;
}

async function cmdKopieraClick() {
  const text = selectedResult();
  if (text === "") {
    return; // nothing selected: the clipboard stays as it was
  }
  if (!navigator.clipboard?.writeText) {
    if (!copyByCommand(text)) {
      say(copyAdvice());
    }
    return;
  }
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    if (!copyByCommand(text)) {
      say(copyAdvice());
    }
  }
}

async function cmdKlistrainClick() {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    mmoOkrypt.focus();
    say(pasteAdvice());
    return;
  }
  if (text) {
    await whileBusy(text.length >= LONG_TEXT, "Klistrar in …", () => {
      upperBox.insert(text);
      void mmoOkrypt.scrollHeight;
    });
  }
}

function cmdAvslutaClick() {
  window.close();
  // A page that the user opened cannot close itself: it ends as the program does, every control
  // stilled, and says so.
  setTimeout(() => {
    for (const element of document.querySelectorAll("main button, main textarea, main input")) {
      if (element instanceof HTMLButtonElement || element instanceof HTMLTextAreaElement ||
          element instanceof HTMLInputElement) {
        element.disabled = true;
      }
    }
    document.removeEventListener("keydown", pressByLetter);
    say("Vridomat är avslutat. Stäng fliken, eller ladda om sidan för att börja om.");
  }, 100);
}

/** @type {Record<string, () => unknown>} */
const commands = {
  cmdKonvertera: cmdKonverteraClick,
  cmdErase: cmdEraseClick,
  cmdKopiera: cmdKopieraClick,
  cmdKlistrain: cmdKlistrainClick,
  cmdAvsluta: cmdAvslutaClick,
};

// A command starts within the click or key press, which a browser needs for the clipboard; the
// last command's message goes when the next one starts.
/** @param {() => unknown} command */
function run(command) {
  say("");
  Promise.resolve()
    .then(command)
    .catch((/** @type {Error} */ error) => say(error.message));
}

// Alt with a button's letter presses it from anywhere without moving the focus, so that a step
// typed into the box is used as typed, as in the windows; while a button has the focus the
// letter alone does too. The browser's own access keys would move the focus first, so the page
// handles the keys itself and names them to screen readers.
const accessKeys = new Map(Object.keys(commands).map((id) => [
  (control(id, HTMLButtonElement).getAttribute("aria-keyshortcuts") ?? "").replace("Alt+", "")
    .toLowerCase(), commands[id]]));

// The letter a key press names: the character it makes, or, where Alt makes another character
// of it (Option+K is "˚" on a Mac), the letter on the key itself.
/** @param {KeyboardEvent} event */
function accessLetter(event) {
  const typed = event.key.toLowerCase();
  if (accessKeys.has(typed)) {
    return typed;
  }
  const key = /^Key([A-Z])$/.exec(event.code);
  return event.altKey && key && !/^[a-z]$/.test(typed) ? key[1].toLowerCase() : null;
}

/** @param {KeyboardEvent} event */
function pressByLetter(event) {
  if (event.ctrlKey || event.metaKey || event.isComposing) {
    return;
  }
  if (!event.altKey && !(document.activeElement instanceof HTMLButtonElement)) {
    return;
  }
  const letter = accessLetter(event);
  const command = letter === null ? undefined : accessKeys.get(letter);
  if (command) {
    event.preventDefault();
    run(command);
  }
}

// Gives the window its controls on the loaded module.
/** @param {import("./core.js").Module} module */
export function startWindow(module) {
  core = new Core(module);
  SpinEdit1 = new TSpinEdit(control("SpinEdit1", HTMLInputElement), control("up", HTMLElement),
    control("down", HTMLElement), core);
  for (const [id, command] of Object.entries(commands)) {
    const button = control(id, HTMLButtonElement);
    button.addEventListener("click", () => run(command));
    button.disabled = false;
  }
  document.addEventListener("keydown", pressByLetter);
  // The focus starts in the upper box, unless the user has put it somewhere while the page
  // loaded.
  if (document.activeElement === null || document.activeElement === document.body) {
    mmoOkrypt.focus();
  }
  document.documentElement.dataset.ready = "true";
}
