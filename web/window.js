// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The window: the page's elements bound to the form model (core.js). The model decides what
// each button, key, arrow and focus change does; this gives it the page's controls to act on
// (their texts, selections, the clipboard, the beep, the timer, the end) and tells it of each
// event. What only a page has is here: the busy sign, the browser's clipboard and its refusals,
// the advice for copying by hand, and a page that cannot close its tab.
import { Core, Key } from "./core.js";
import { TMemo } from "./TMemo.js";
import { TSpinEdit, beep } from "./TSpinEdit.js";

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
const edit = control("SpinEdit1", HTMLInputElement);
const status = control("status", HTMLElement);
const heard = control("heard", HTMLElement);

// The loaded model and the step box on it, given by startWindow.
let core = /** @type {Core} */ (/** @type {unknown} */ (undefined));
let SpinEdit1 = /** @type {TSpinEdit} */ (/** @type {unknown} */ (undefined));

/** @param {string} message */
function say(message) {
  status.textContent = message;
}

// Which of the boxes anything but the model has changed since the model last set its text, and
// the text it set: a script may change a box without an input event.
const edited = new Set();
/** @type {Map<HTMLElement, string>} */
const lastSet = new Map();
const upperBox = new TMemo(mmoOkrypt, () => edited.add(mmoOkrypt));
for (const box of [mmoOkrypt, mmoKrypt, edit]) {
  box.addEventListener("input", () => edited.add(box));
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
    // Lay the boxes out now, while a sign still shows, rather than after it is gone.
    void mmoOkrypt.scrollHeight;
    void mmoKrypt.scrollHeight;
  } finally {
    if (long) {
      workingWindow.removeAttribute("aria-busy");
      if (status.textContent === doing) {
        say(""); // a message the work left stays
      }
      busy = false;
    }
  }
}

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

/** @param {string} text */
async function putOnClipboard(text) {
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

async function pasteIntoUpperBox() {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    core.pasteEnded("refused");
    mmoOkrypt.focus();
    say(pasteAdvice());
    return;
  }
  if (text) {
    await whileBusy(text.length >= LONG_TEXT, "Klistrar in …", () => upperBox.insert(text));
  }
  core.pasteEnded(text ? "pasted" : "nothing");
}

// A page that the user opened cannot close itself: it ends as the program does, every control
// stilled, and says so.
function close() {
  window.close();
  setTimeout(() => {
    for (const element of document.querySelectorAll("main button, main textarea, main input")) {
      if (element instanceof HTMLButtonElement || element instanceof HTMLTextAreaElement ||
          element instanceof HTMLInputElement) {
        element.disabled = true;
      }
    }
    document.removeEventListener("keydown", keyPressed);
    say("Vridomat är avslutat. Stäng fliken, eller ladda om sidan för att börja om.");
  }, 100);
}

/** @type {Map<number, HTMLElement>} each control of the model by its id */
const elements = new Map();
let repeatTimer = 0;

// The page's controls as the model calls them (FormControls).
const page = {
  /** @param {number} pointer @param {number} length */
  units: (pointer, length) => core.readUnits(pointer, length),
  /** @param {string} text */
  intoMemory: (text) => core.intoMemory(text),
  /** @param {number} id */
  text(id) {
    const box = /** @type {HTMLTextAreaElement | HTMLInputElement} */ (elements.get(id));
    // The window's text holds its line breaks as "\r\n", as a text box of the desktop programs
    // gives it; a text area gives "\n".
    return box === edit ? box.value : box.value.replace(/\n/g, "\r\n");
  },
  /** @param {number} id @param {string} shown */
  setText(id, shown) {
    const box = /** @type {HTMLTextAreaElement | HTMLInputElement} */ (elements.get(id));
    if (box === mmoOkrypt) {
      upperBox.set(shown); // Ctrl+Z takes it back
    } else {
      box.value = shown;
    }
    edited.delete(box);
    lastSet.set(box, box.value);
    if (box === edit) {
      // Once the model's call is over: telling screen readers asks the model for the step.
      queueMicrotask(() => SpinEdit1.showStep());
    }
    return true;
  },
  /** @param {number} id */
  editedSinceSet(id) {
    const box = /** @type {HTMLTextAreaElement | HTMLInputElement} */ (elements.get(id));
    return edited.has(box) || box.value !== lastSet.get(box);
  },
  /** @param {number} id */
  selectionOf(id) {
    const box = /** @type {HTMLTextAreaElement} */ (elements.get(id));
    return [box.selectionStart, box.selectionEnd];
  },
  /** @param {number} id */
  selectAll: (id) => /** @type {HTMLInputElement} */ (elements.get(id)).select(),
  /** @param {number} id */
  focus: (id) => elements.get(id)?.focus(),
  /** @param {string} text */
  putOnClipboard: (text) => void putOnClipboard(text),
  pasteAtCaret: () => void pasteIntoUpperBox(),
  beep,
  close,
  // What a command did, for screen readers: emptied first, so that the same message said
  // again is heard again.
  /** @param {string} message */
  announce(message) {
    heard.textContent = "";
    requestAnimationFrame(() => {
      heard.textContent = message;
    });
  },
  /** @param {string} message */
  showError: say,
  /** @param {number} milliseconds */
  startRepeatTimer(milliseconds) {
    clearTimeout(repeatTimer);
    repeatTimer = setTimeout(() => core.repeatTimerFired(), milliseconds);
  },
  stopRepeatTimer: () => clearTimeout(repeatTimer),
};

/** @param {Element | null} element */
function idOf(element) {
  for (const [id, candidate] of elements) {
    if (candidate === element) {
      return id;
    }
  }
  return 0;
}

// A command starts within the click or key press, which a browser needs for the clipboard; the
// last command's message goes when the next one starts. Konvertera of a long text shows the
// busy sign first.
/** @param {number} button */
function press(button) {
  say("");
  const long = button === core.idOf("cmdKonvertera") && mmoOkrypt.value.length >= LONG_TEXT;
  void whileBusy(long, "Konverterar …", () => core.press(button));
}

const decimalSeparator = (new Intl.NumberFormat(navigator.language).formatToParts(1.5)
  .find((part) => part.type === "decimal")?.value ?? ".").codePointAt(0) ?? 0x2E;

const KEYS = new Map([["Enter", Key.Enter], ["Escape", Key.Escape], ["ArrowUp", Key.Up],
  ["ArrowDown", Key.Down]]);

/**
 * A key press as the model takes it: what it types is its character, and with Alt the letter on
 * the key.
 * @param {KeyboardEvent} event
 * @returns {import("./core.js").KeyPress}
 */
function keyPressOf(event) {
  const one = [...event.key].length === 1 ? event.key : "";
  return { key: KEYS.get(event.key) ?? Key.Other, text: one, alt: event.altKey,
    ctrl: event.ctrlKey || event.metaKey };
}

/** @param {KeyboardEvent} event */
function keyPressed(event) {
  if (event.isComposing) {
    return; // the input method's; its text is put to the model once composed
  }
  const focused = idOf(document.activeElement);
  let key = keyPressOf(event);
  // Where Alt makes another character of a letter's key (Option on a Mac: Option+K is "˚"), the
  // letter on the key still presses its button; another such key types its character.
  const letter = /^Key([A-Z])$/.exec(event.code);
  if (event.altKey && letter && key.text !== "" &&
      key.text.toLowerCase() !== letter[1].toLowerCase()) {
    const onKey = { ...key, text: letter[1].toLowerCase() };
    key = core.buttonOfKey(focused, onKey, decimalSeparator) !== 0 ? onKey
      : { ...key, alt: false };
  }
  const button = core.buttonOfKey(focused, key, decimalSeparator);
  if (button !== 0) {
    event.preventDefault();
    press(button);
  } else if (core.keyPressed(focused, key, decimalSeparator)) {
    event.preventDefault();
  }
}

// Every way of taking text from the lower box (Ctrl+C, the menu, Kopiera, a drag) takes the same
// text: the characters themselves, not the pictures shown for them.
mmoKrypt.addEventListener("copy", (event) => {
  const text = core.copiedText(core.idOf("mmoKrypt"));
  if (text !== null && event.clipboardData) {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  }
});
mmoKrypt.addEventListener("dragstart", (event) => {
  const text = core.copiedText(core.idOf("mmoKrypt"));
  if (text !== null && event.dataTransfer) {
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
  const text = core.copiedText(core.idOf("mmoKrypt"));
  if (text !== null && text !== pasted) {
    event.preventDefault();
    upperBox.insert(text);
  }
});

// Gives the window its controls on the loaded module.
/** @param {import("./core.js").Module} module */
export function startWindow(module) {
  core = new Core(module, page);
  for (const [name, id] of core.ids) {
    const element = document.getElementById(name);
    if (element) {
      elements.set(id, element);
    }
  }
  const SpinEdit1Id = core.idOf("SpinEdit1");
  SpinEdit1 = new TSpinEdit(edit, control("up", HTMLElement), control("down", HTMLElement), core,
    (text) => core.keyPressed(SpinEdit1Id, { key: Key.Other, text, alt: false, ctrl: false },
      decimalSeparator));
  for (const button of document.querySelectorAll(".window > button")) {
    if (button instanceof HTMLButtonElement) {
      const id = core.idOf(button.id);
      button.addEventListener("click", () => press(id));
      button.disabled = false;
    }
  }
  document.addEventListener("keydown", keyPressed);
  // The focus starts in the upper box, unless the user has put it somewhere while the page
  // loaded.
  if (document.activeElement === null || document.activeElement === document.body) {
    mmoOkrypt.focus();
  }
  document.documentElement.dataset.ready = "true";
}
