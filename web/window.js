// SPDX-License-Identifier: GPL-3.0-or-later
// The page's controls on the core's rules (the WebAssembly module): what each button does, the
// step box's keys and arrows, the clipboard. Every rule of the text and the step is the core's.

// The loaded module, given by startWindow.
let core;

const $ = (id) => document.getElementById(id);
const mmoOkrypt = $("mmoOkrypt");
const mmoKrypt = $("mmoKrypt");
const SpinEdit1 = $("SpinEdit1");
const status = $("status");

const utf16 = new TextDecoder("utf-16le");
function readUnits(pointer, length) {
  return utf16.decode(new Uint16Array(core.HEAPU16.buffer, pointer, length));
}

// The core's message for a text too large for the memory left, read at the start while there
// is room.
let outOfMemory;
function readOutOfMemoryMessage() {
  const length = core._vridomat_out_of_memory_message(0);
  const pointer = core._malloc(length * 2);
  core._vridomat_out_of_memory_message(pointer);
  const message = readUnits(pointer, length);
  core._free(pointer);
  return message;
}

// A JavaScript string in and out of the module's memory as the UTF-16 units it is made of.
function withUnits(text, extraUnits, use) {
  const bytes = (text.length + extraUnits) * 2 || 2;
  const pointer = core._malloc(bytes);
  if (pointer === 0) {
    throw new Error(outOfMemory);
  }
  try {
    const units = new Uint16Array(core.HEAPU16.buffer, pointer, text.length);
    for (let i = 0; i < text.length; i++) {
      units[i] = text.charCodeAt(i);
    }
    return use(pointer);
  } finally {
    core._free(pointer);
  }
}

// The window's text holds its line breaks as "\r\n", as a text box of the desktop programs
// gives it; a text area gives "\n".
const windowText = (boxText) => boxText.replace(/\n/g, "\r\n");

function shiftText(text, step) {
  return withUnits(text, text.length, (pointer) => {
    const out = pointer + text.length * 2;
    core._vridomat_shift(pointer, text.length, step, out);
    return readUnits(out, text.length);
  });
}

// Reads the text the module last made and lets it go.
function madeText(length) {
  const text = readUnits(core._vridomat_made_units(), length);
  core._vridomat_release_made();
  return text;
}

const shownForm = (text) =>
  withUnits(text, 0, (pointer) => madeText(core._vridomat_shown_form(pointer, text.length)));

// What the lower box's selection copies of the result it shows.
const clipboardText = (text, shownStart, shownEnd) =>
  withUnits(text, 0, (pointer) =>
    madeText(core._vridomat_clipboard_text(pointer, text.length, shownStart, shownEnd)));

const readStep = (text) =>
  withUnits(text, 0, (pointer) => core._vridomat_read_step_box(pointer, text.length));
const holdsNumber = (text) =>
  withUnits(text, 0, (pointer) => core._vridomat_step_box_holds_number(pointer, text.length)) === 1;
const clampStep = (value) => core._vridomat_clamp_step(value);
let minStep, maxStep, startStep, repeatDelayMs, repeatIntervalMs;

function say(message) {
  status.textContent = message;
}

// Advice for copying and pasting by hand, in the words of the device: a finger on a touch
// screen, the Command key on a Mac, Ctrl elsewhere.
const byFinger = () => matchMedia("(pointer: coarse)").matches;
const onMac = () => /Mac|iPhone|iPad/.test(navigator.userAgentData?.platform ?? navigator.platform);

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

// A conversion of a text this long takes long enough to be seen: the page first shows that it
// works, lets the browser draw that, and only then converts.
const LONG_TEXT = 100000;
const workingWindow = document.querySelector(".window");
const drawn = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
let converting = false;

async function cmdKonverteraClick() {
  if (converting) {
    return; // pressed again while the sign shows: the conversion under way is the one asked for
  }
  // What the command converts is what the boxes hold when it is pressed.
  const text = windowText(mmoOkrypt.value);
  const step = readStep(SpinEdit1.value);
  const long = text.length >= LONG_TEXT;
  if (long) {
    converting = true;
    workingWindow.setAttribute("aria-busy", "true");
    say("Konverterar …");
    await drawn();
  }
  try {
    const converted = shiftText(text, step);
    if (converted === result) {
      return; // the box keeps its selection and scroll position
    }
    mmoKrypt.value = shownForm(converted);
    result = converted;
    if (long) {
      // Lay the box out now, while the sign still shows, rather than after it is gone.
      void mmoKrypt.scrollHeight;
    }
  } finally {
    if (long) {
      workingWindow.removeAttribute("aria-busy");
      say("");
      converting = false;
    }
  }
}

function cmdEraseClick() {
  mmoOkrypt.value = "";
  mmoKrypt.value = "";
  result = "";
  say("");
}

// The lower box's selection as it goes to the clipboard: the characters themselves, not the
// pictures shown for them, with a NUL as its picture, and line breaks as "\n".
function selectedResult() {
  const { selectionStart, selectionEnd } = mmoKrypt;
  return selectionStart === selectionEnd ? "" : clipboardText(result, selectionStart, selectionEnd);
}

// Every way of copying from the lower box (Ctrl+C, the menu, Kopiera) copies the same text.
mmoKrypt.addEventListener("copy", (event) => {
  const text = selectedResult();
  if (text !== "") {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  }
});

// The older way of copying, which browsers allow within a click where the Clipboard API is
// missing (a page over http) or refused: the page's own copy event gives the text.
function copyByCommand(text) {
  let copied = false;
  const give = (event) => {
    event.clipboardData.setData("text/plain", text);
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

// The box's own editing takes time that grows with the square of the line breaks inserted
// (a thousand take seconds); a text with more goes in at once, without an undo step.
const MOST_UNDOABLE_LINE_BREAKS = 200;

function lineBreaksIn(text, most) {
  let count = 0;
  for (let at = text.indexOf("\n"); at !== -1 && count <= most; at = text.indexOf("\n", at + 1)) {
    count++;
  }
  return count;
}

// Puts a text into the upper box at its caret and over its selection (those it had when it
// last had the focus) through the box's own editing, so that Ctrl+Z takes it back; the focus
// stays where it was.
function insertIntoUpperBox(text) {
  const focused = document.activeElement;
  mmoOkrypt.focus({ preventScroll: true });
  let inserted = false;
  if (lineBreaksIn(text, MOST_UNDOABLE_LINE_BREAKS) <= MOST_UNDOABLE_LINE_BREAKS) {
    try {
      inserted = document.execCommand("insertText", false, text);
    } catch {
      // A browser without the command: the text goes in without an undo step.
    }
  }
  if (!inserted) {
    mmoOkrypt.setRangeText(text, mmoOkrypt.selectionStart, mmoOkrypt.selectionEnd, "end");
  }
  if (focused instanceof HTMLElement && focused !== mmoOkrypt) {
    focused.focus({ preventScroll: true });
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
    insertIntoUpperBox(text);
  }
}

function cmdAvslutaClick() {
  window.close();
  // A page that the user opened cannot close itself; it says so instead.
  setTimeout(() => say("Vridomat är avslutat. Stäng fliken eller fönstret när du vill."), 100);
}

const commands = {
  cmdKonvertera: cmdKonverteraClick,
  cmdErase: cmdEraseClick,
  cmdKopiera: cmdKopieraClick,
  cmdKlistrain: cmdKlistrainClick,
  cmdAvsluta: cmdAvslutaClick,
};

// A command starts within the click or key press, which a browser needs for the clipboard; the
// last command's message goes when the next one starts.
function run(command) {
  say("");
  Promise.resolve()
    .then(command)
    .catch((error) => say(error.message));
}

// Alt with a button's letter presses it from anywhere without moving the focus, so that a step
// typed into the box is used as typed, as in the windows; while a button has the focus the
// letter alone does too. The browser's own access keys would move the focus first, so the page
// handles the keys itself and names them to screen readers.
const accessKeys = new Map(Object.keys(commands).map((id) => [
  $(id).getAttribute("aria-keyshortcuts").replace("Alt+", "").toLowerCase(), commands[id]]));

// The letter a key press names: the character it makes, or, where Alt makes another character
// of it (Option+K is "˚" on a Mac), the letter on the key itself.
function accessLetter(event) {
  const typed = event.key.toLowerCase();
  if (accessKeys.has(typed)) {
    return typed;
  }
  const key = /^Key([A-Z])$/.exec(event.code);
  return event.altKey && key && !/^[a-z]$/.test(typed) ? key[1].toLowerCase() : null;
}

function pressByLetter(event) {
  if (event.ctrlKey || event.metaKey || event.isComposing) {
    return;
  }
  if (!event.altKey && !(document.activeElement instanceof HTMLButtonElement)) {
    return;
  }
  const letter = accessLetter(event);
  if (letter !== null) {
    event.preventDefault();
    run(accessKeys.get(letter));
  }
}

// The step box. Its value for screen readers is the step that a click on Konvertera uses (the
// box brought into range as the focus leaves it); its text says what the box holds.
function showStep() {
  const typed = SpinEdit1.value;
  const read = readStep(typed);
  const used = clampStep(read);
  SpinEdit1.setAttribute("aria-valuenow", String(used));
  let told;
  if (!holdsNumber(typed)) {
    told = `${typed.trim() === "" ? "tom" : "inget tal"}, räknas som ${used}`;
  } else if (read !== used) {
    told = `${read}, blir ${used} när rutan lämnas`;
  } else {
    told = String(used);
  }
  SpinEdit1.setAttribute("aria-valuetext", told);
}

function setStep(value) {
  SpinEdit1.value = String(clampStep(value));
  showStep();
}

function stepBy(direction) {
  setStep(readStep(SpinEdit1.value) + direction);
}

let audio;
function beep() {
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  tone.frequency.value = 880;
  tone.connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.08);
}

const decimalSeparator = new Intl.NumberFormat(navigator.language)
  .formatToParts(1.5)
  .find((part) => part.type === "decimal")?.value ?? ".";

function listenToStepBox() {
  SpinEdit1.addEventListener("keydown", (event) => {
    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      stepBy(event.key === "ArrowUp" ? 1 : -1);
    } else if (event.key === "Enter") {
      event.preventDefault();
      beep();
    }
  });

  SpinEdit1.addEventListener("beforeinput", (event) => {
    if (event.inputType !== "insertText" || event.data === null) {
      return; // deleting, pasting and dropping work as in any edit box
    }
    const separator = decimalSeparator.codePointAt(0);
    for (const character of event.data) {
      if (!core._vridomat_step_box_takes(character.codePointAt(0), separator)) {
        event.preventDefault();
        beep();
        return;
      }
    }
  });

  SpinEdit1.addEventListener("input", showStep);

  // Leaving the box brings a step outside the range into it; a text that is no number stays.
  SpinEdit1.addEventListener("blur", () => {
    const value = readStep(SpinEdit1.value);
    if (value !== clampStep(value)) {
      setStep(value);
    }
  });

  // An arrow steps when released over it and, held down, after a delay and then at an interval.
  for (const [id, direction] of [["up", 1], ["down", -1]]) {
    const arrow = $(id);
    let timer;
    const stop = () => {
      clearTimeout(timer);
      clearInterval(timer);
    };
    arrow.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      SpinEdit1.focus();
      arrow.setPointerCapture(event.pointerId);
      timer = setTimeout(() => {
        stepBy(direction);
        timer = setInterval(() => stepBy(direction), repeatIntervalMs);
      }, repeatDelayMs);
    });
    arrow.addEventListener("pointerup", (event) => {
      stop();
      const box = arrow.getBoundingClientRect();
      const over = event.clientX >= box.left && event.clientX < box.right &&
        event.clientY >= box.top && event.clientY < box.bottom;
      if (over) {
        stepBy(direction);
      }
    });
    arrow.addEventListener("pointercancel", stop);
    // A click without a pointer (a screen reader's) steps once.
    arrow.addEventListener("click", (event) => {
      if (event.detail === 0) {
        stepBy(direction);
      }
    });
  }
}

// Gives the window its controls on the loaded core.
export function startWindow(loaded) {
  core = loaded;
  outOfMemory = readOutOfMemoryMessage();
  [minStep, maxStep, startStep, repeatDelayMs, repeatIntervalMs] = [0, 1, 2, 3, 4].map(
    (which) => core._vridomat_step_box_setting(which));
  for (const [id, command] of Object.entries(commands)) {
    $(id).addEventListener("click", () => run(command));
    $(id).disabled = false;
  }
  document.addEventListener("keydown", pressByLetter);
  listenToStepBox();
  SpinEdit1.value = String(startStep);
  SpinEdit1.setAttribute("aria-valuemin", String(minStep));
  SpinEdit1.setAttribute("aria-valuemax", String(maxStep));
  showStep();
  mmoOkrypt.focus();
  document.documentElement.dataset.ready = "true";
}
