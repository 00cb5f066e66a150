// SPDX-License-Identifier: GPL-3.0-or-later
// The page's controls on the core's rules (the WebAssembly module): what each button does, the
// step box's keys and arrows, the clipboard. Every rule of the text and the step is the core's.
import loadCore from "./vridomat.js";

const core = await loadCore();

const $ = (id) => document.getElementById(id);
const mmoOkrypt = $("mmoOkrypt");
const mmoKrypt = $("mmoKrypt");
const SpinEdit1 = $("SpinEdit1");
const status = $("status");

const utf16 = new TextDecoder("utf-16le");
function readUnits(pointer, length) {
  return utf16.decode(new Uint16Array(core.HEAPU16.buffer, pointer, length));
}

// The core's message for a text too large for the memory left, read once while there is room.
const outOfMemory = (() => {
  const length = core._vridomat_out_of_memory_message(0);
  const pointer = core._malloc(length * 2);
  core._vridomat_out_of_memory_message(pointer);
  const message = readUnits(pointer, length);
  core._free(pointer);
  return message;
})();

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

function shownForm(text) {
  return withUnits(text, text.length, (pointer) => {
    const out = pointer + text.length * 2;
    return readUnits(out, core._vridomat_shown_form(pointer, text.length, out));
  });
}

function clipboardForm(text) {
  return withUnits(text, 0, (pointer) => {
    core._vridomat_clipboard_form(pointer, text.length);
    return readUnits(pointer, text.length);
  });
}

const readStep = (text) =>
  withUnits(text, 0, (pointer) => core._vridomat_read_step_box(pointer, text.length));
const clampStep = (value) => core._vridomat_clamp_step(value);
const [minStep, maxStep, startStep, repeatDelayMs, repeatIntervalMs] = [0, 1, 2, 3, 4].map(
  (which) => core._vridomat_step_box_setting(which));

function say(message) {
  status.textContent = message;
}

// The result of the last conversion as the window's text; the lower box shows its shown form.
let result = "";

function cmdKonverteraClick() {
  const converted = shiftText(windowText(mmoOkrypt.value), readStep(SpinEdit1.value));
  if (converted === result) {
    return; // the box keeps its selection and scroll position
  }
  mmoKrypt.value = shownForm(converted);
  result = converted;
}

function cmdEraseClick() {
  mmoOkrypt.value = "";
  mmoKrypt.value = "";
  result = "";
  say("");
}

// Each line break is one character in the box and two ("\r\n") in the result.
function resultIndex(shownIndex) {
  const shown = mmoKrypt.value;
  let lineBreaks = 0;
  for (let at = shown.indexOf("\n"); at !== -1 && at < shownIndex; at = shown.indexOf("\n", at + 1)) {
    lineBreaks++;
  }
  return shownIndex + lineBreaks;
}

// The lower box's selection as it goes to the clipboard: the characters themselves, not the
// pictures shown for them, with a NUL as its picture, and line breaks as "\n".
function selectedResult() {
  const { selectionStart, selectionEnd } = mmoKrypt;
  if (selectionStart === selectionEnd) {
    return "";
  }
  const text = result.slice(resultIndex(selectionStart), resultIndex(selectionEnd));
  return clipboardForm(text.replace(/\r\n/g, "\n"));
}

// Every way of copying from the lower box (Ctrl+C, the menu, Kopiera) copies the same text.
mmoKrypt.addEventListener("copy", (event) => {
  const text = selectedResult();
  if (text !== "") {
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  }
});

async function cmdKopieraClick() {
  const text = selectedResult();
  if (text === "") {
    return; // nothing selected: the clipboard stays as it was
  }
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    say("Webbläsaren lät inte sidan kopiera. Markera texten i rutan Ändrad text och tryck Ctrl+C (⌘C).");
  }
}

async function cmdKlistrainClick() {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    mmoOkrypt.focus();
    say("Webbläsaren lät inte sidan läsa urklippet. Klistra in med Ctrl+V (⌘V på Mac).");
    return;
  }
  if (text) {
    // At the caret and over the selection that the box had when it last had the focus.
    mmoOkrypt.setRangeText(text, mmoOkrypt.selectionStart, mmoOkrypt.selectionEnd, "end");
    say("");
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

function run(command) {
  Promise.resolve()
    .then(command)
    .catch((error) => say(error.message));
}

for (const [id, command] of Object.entries(commands)) {
  $(id).addEventListener("click", () => run(command));
  $(id).disabled = false;
}

// Alt with a button's letter presses it from anywhere without moving the focus, so that a step
// typed into the box is used as typed, as in the windows. The browser's own access keys would
// move the focus first, so the page handles the keys itself and names them to screen readers.
const accessKeys = new Map(Object.keys(commands).map((id) => [
  $(id).getAttribute("aria-keyshortcuts").replace("Alt+", "").toLowerCase(), commands[id]]));
document.addEventListener("keydown", (event) => {
  if (event.altKey && !event.ctrlKey && !event.metaKey && accessKeys.has(event.key.toLowerCase())) {
    event.preventDefault();
    run(accessKeys.get(event.key.toLowerCase()));
  }
});

// The step box.
function showStep() {
  SpinEdit1.setAttribute("aria-valuenow", String(readStep(SpinEdit1.value)));
  SpinEdit1.setAttribute("aria-valuetext", SpinEdit1.value);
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

// Each control where the design puts it, as the window is on a desktop (style.css uses these
// places only there), and in its font; the step box's place is that of the box around its
// edit line.
const names = new TextDecoder();
for (let index = 0; index < core._vridomat_control_count(); index++) {
  const length = core._vridomat_control_name(index, 0);
  const pointer = core._malloc(length);
  core._vridomat_control_name(index, pointer);
  const name = names.decode(new Uint8Array(core.HEAPU8.buffer, pointer, length));
  core._free(pointer);
  const [left, top, width, height, bold] = [0, 1, 2, 3, 4].map((which) =>
    core._vridomat_control_setting(index, which));
  const element = name === "SpinEdit1" ? SpinEdit1.parentElement : $(name);
  element.style.setProperty("--left", `${left}px`);
  element.style.setProperty("--top", `${top}px`);
  element.style.setProperty("--width", `${width}px`);
  element.style.setProperty("--height", `${height}px`);
  element.style.fontWeight = bold ? "bold" : "normal";
}

SpinEdit1.value = String(startStep);
SpinEdit1.setAttribute("aria-valuemin", String(minStep));
SpinEdit1.setAttribute("aria-valuemax", String(maxStep));
showStep();
mmoOkrypt.focus();
document.documentElement.dataset.ready = "true";

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js").catch(() => {
    // Without it the page still works; it is only not kept for offline use.
  });
}
