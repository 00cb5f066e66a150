// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The step box: an edit line with two arrows, bound to the form model's step box. The model
// decides what a typed or composed character, an arrow key, an arrow pressed with a mouse button
// and the focus leaving do; this tells it of each, and tells screen readers the step a
// conversion would use.

/** @typedef {import("./core.js").Core} Core */

let audio = /** @type {AudioContext | undefined} */ (undefined);

// The short tone the windows give for a key the box refuses.
export function beep() {
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  tone.frequency.value = 880;
  tone.connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.08);
}

// Whether the last thing the user did was a key press rather than a press of a pointer: the
// focus entering the box by the keyboard selects its text.
let byKeyboard = false;
document.addEventListener("keydown", () => {
  byKeyboard = true;
}, { capture: true });
document.addEventListener("pointerdown", () => {
  byKeyboard = false;
}, { capture: true });

export class TSpinEdit {
  /**
   * @param {HTMLInputElement} edit the edit line
   * @param {HTMLElement} up the arrow that steps up
   * @param {HTMLElement} down the arrow that steps down
   * @param {Core} core
   * @param {(text: string) => boolean} typed tells the model of a text typed into the box that
   *   came with no key press of its own (a phone's keyboard, an input method); true when the
   *   model refused it
   */
  constructor(edit, up, down, core, typed) {
    this.edit = edit;
    this.core = core;
    this.pasteRefused = false;
    edit.setAttribute("aria-valuemin", String(core.stepBox.minStep));
    edit.setAttribute("aria-valuemax", String(core.stepBox.maxStep));
    this.listenToTyping(typed);
    this.listenToFocus();
    this.listenToArrow(up, 1);
    this.listenToArrow(down, -1);
    this.showStep();
    // Until now the box took nothing, as nothing could check what was typed.
    edit.readOnly = false;
    up.toggleAttribute("disabled", false);
    down.toggleAttribute("disabled", false);
  }

  // Its value for screen readers is the step that a click on Konvertera uses (the box brought
  // into range as the focus leaves it); its text says what the box holds.
  showStep() {
    const typed = this.edit.value;
    const read = this.core.stepValue();
    const used = this.core.clampStep(read);
    this.edit.setAttribute("aria-valuenow", String(used));
    let told;
    if (!this.core.holdsNumber(typed)) {
      told = `${typed.trim() === "" ? "tom" : "inget tal"}, räknas som ${used}`;
    } else if (read !== used) {
      told = `${read}, blir ${used} när rutan lämnas`;
    } else {
      told = String(used);
    }
    this.edit.setAttribute("aria-valuetext", told);
  }

  /** @param {(text: string) => boolean} typed */
  listenToTyping(typed) {
    const edit = this.edit;
    // A key press has already been put to the model (window.js); a text without one, from a
    // phone's keyboard that names no key, is put to it here.
    edit.addEventListener("beforeinput", (event) => {
      if (event.inputType === "insertText" && event.data !== null && !event.isComposing &&
          typed(event.data)) {
        event.preventDefault();
      }
    });
    // An input method's text cannot be stopped as it is composed: once composed, a text the
    // model refuses is taken out again.
    let before = { value: "", start: 0, end: 0 };
    edit.addEventListener("compositionstart", () => {
      before = { value: edit.value, start: edit.selectionStart ?? 0, end: edit.selectionEnd ?? 0 };
    });
    edit.addEventListener("compositionend", (event) => {
      if (event.data && typed(event.data)) {
        edit.value = before.value;
        edit.setSelectionRange(before.start, before.end);
        this.showStep();
      }
    });
    edit.addEventListener("input", () => this.showStep());
    // A paste that a press of an arrow with another button than the primary one would make
    // (a middle-click) is refused until the user next presses a key or a pointer.
    for (const type of ["keydown", "pointerdown"]) {
      document.addEventListener(type, () => {
        this.pasteRefused = false;
      }, { capture: true });
    }
    edit.addEventListener("paste", (event) => {
      if (this.pasteRefused) {
        event.preventDefault();
      }
    });
  }

  listenToFocus() {
    this.edit.addEventListener("focus", () => this.core.stepBoxEntered(byKeyboard));
    // Another window or a menu taking the focus leaves the page without the focus.
    this.edit.addEventListener("blur", (event) => {
      this.core.stepBoxLeft(event.relatedTarget !== null || document.hasFocus());
    });
  }

  /**
   * An arrow pressed, held and released with a pointer, or pressed without one.
   * @param {HTMLElement} arrow
   * @param {number} direction
   */
  listenToArrow(arrow, direction) {
    const over = (/** @type {PointerEvent} */ event) => {
      const box = arrow.getBoundingClientRect();
      return event.clientX >= box.left && event.clientX < box.right &&
        event.clientY >= box.top && event.clientY < box.bottom;
    };
    let held = false;
    arrow.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      // A middle-click on an arrow would paste the selection into the box as it ends.
      this.pasteRefused = event.button !== 0;
      held = true;
      arrow.setPointerCapture(event.pointerId);
      this.core.arrowPressed(direction, event.button === 0);
    });
    arrow.addEventListener("pointermove", (event) => {
      if (held) {
        this.core.arrowPointerOn(over(event));
      }
    });
    arrow.addEventListener("pointerup", (event) => {
      held = false;
      this.core.arrowReleased(over(event));
    });

    arrow.addEventListener("pointercancel", () => {
      held = false;
      this.core.arrowCancelled();
    });
    // A click without a pointer (a screen reader's) steps once.
    arrow.addEventListener("click", (event) => {
      if (event.detail === 0) {
        this.core.arrowInvoked(direction);
      }
    });
  }
}
