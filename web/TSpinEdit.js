// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The step box: an edit line with two arrows, holding a step in the core's range. It takes only
// the characters the core allows, steps with the arrow keys and its arrows (held down, again and
// again), brings a step outside the range into it when the focus leaves, and tells screen
// readers the step a conversion would use.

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

const decimalSeparator = new Intl.NumberFormat(navigator.language)
  .formatToParts(1.5)
  .find((part) => part.type === "decimal")?.value ?? ".";

export class TSpinEdit {
  /**
   * @param {HTMLInputElement} edit the edit line
   * @param {HTMLElement} up the arrow that steps up
   * @param {HTMLElement} down the arrow that steps down
   * @param {Core} core
   */
  constructor(edit, up, down, core) {
    this.edit = edit;
    this.core = core;
    const { minStep, maxStep, startStep } = core.stepBox;
    edit.setAttribute("aria-valuemin", String(minStep));
    edit.setAttribute("aria-valuemax", String(maxStep));
    edit.value = String(startStep);
    this.listenToKeys();
    this.listenToArrow(up, 1);
    this.listenToArrow(down, -1);
    this.showStep();
    // Until now the box took nothing, as nothing could check what was typed.
    edit.readOnly = false;
    up.toggleAttribute("disabled", false);
    down.toggleAttribute("disabled", false);
  }

  // The box's text as typed.
  get Text() {
    return this.edit.value;
  }

  // The step that the box's text holds, unclamped, as a conversion by access key reads it.
  get Value() {
    return this.core.readStep(this.edit.value);
  }

  // Its value for screen readers is the step that a click on Konvertera uses (the box brought
  // into range as the focus leaves it); its text says what the box holds.
  showStep() {
    const typed = this.edit.value;
    const read = this.core.readStep(typed);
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

  /** @param {number} value */
  setStep(value) {
    this.edit.value = String(this.core.clampStep(value));
    this.showStep();
  }

  /** @param {number} direction 1 up, -1 down */
  stepBy(direction) {
    this.setStep(this.Value + direction);
  }

  listenToKeys() {
    const edit = this.edit;
    edit.addEventListener("keydown", (event) => {
      if (event.key === "ArrowUp" || event.key === "ArrowDown") {
        event.preventDefault();
        this.stepBy(event.key === "ArrowUp" ? 1 : -1);
      } else if (event.key === "Enter") {
        event.preventDefault();
        beep();
      }
    });

    edit.addEventListener("beforeinput", (event) => {
      if (event.inputType !== "insertText" || event.data === null) {
        return; // deleting, pasting and dropping work as in any edit box
      }
      const separator = decimalSeparator.codePointAt(0) ?? 0;
      for (const character of event.data) {
        if (!this.core.stepBoxTakes(character.codePointAt(0) ?? 0, separator)) {
          event.preventDefault();
          beep();
          return;
        }
      }
    });

    edit.addEventListener("input", () => this.showStep());

    // Leaving the box brings a step outside the range into it; a text that is no number stays.
    edit.addEventListener("blur", () => {
      const value = this.Value;
      if (value !== this.core.clampStep(value)) {
        this.setStep(value);
      }
    });
  }

  /**
   * An arrow steps when released over it and, held down, after a delay and then at an interval.
   * @param {HTMLElement} arrow
   * @param {number} direction
   */
  listenToArrow(arrow, direction) {
    const { repeatDelayMs, repeatIntervalMs } = this.core.stepBox;
    let timer = 0;
    const stop = () => {
      clearTimeout(timer);
      clearInterval(timer);
    };
    arrow.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      this.edit.focus();
      arrow.setPointerCapture(event.pointerId);
      timer = setTimeout(() => {
        this.stepBy(direction);
        timer = setInterval(() => this.stepBy(direction), repeatIntervalMs);
      }, repeatDelayMs);
    });
    arrow.addEventListener("pointerup", (event) => {
      stop();
      const box = arrow.getBoundingClientRect();
      const over = event.clientX >= box.left && event.clientX < box.right &&
        event.clientY >= box.top && event.clientY < box.bottom;
      if (over) {
        this.stepBy(direction);
      }
    });
    arrow.addEventListener("pointercancel", stop);
    // A click without a pointer (a screen reader's) steps once.
    arrow.addEventListener("click", (event) => {
      if (event.detail === 0) {
        this.stepBy(direction);
      }
    });
  }
}
