// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The core's window rules on the loaded WebAssembly module, with JavaScript strings in and out:
// each string goes into the module's memory as the UTF-16 units it is made of and comes back the
// same way, so no rule of the text or the step is written again in JavaScript.

/**
 * The parts of the emscripten module that the page uses: its memory, emscripten's UTF-16
 * helpers and the core's exports.
 * @typedef {{
 *   HEAPU16: Uint16Array,
 *   _malloc: (bytes: number) => number,
 *   _free: (pointer: number) => void,
 *   stringToUTF16: (text: string, pointer: number, bytes: number) => number,
 *   lengthBytesUTF16: (text: string) => number,
 *   [name: `_vridomat_${string}`]: (...values: number[]) => number,
 * }} Module
 */

const utf16 = new TextDecoder("utf-16le");

export class Core {
  /** @param {Module} module the loaded module */
  constructor(module) {
    this.module = module;
    // Read at the start while there is room: the message for a text too large for the memory.
    this.outOfMemory = this.readOutOfMemoryMessage();
    const [minStep, maxStep, startStep, repeatDelayMs, repeatIntervalMs] = [0, 1, 2, 3, 4].map(
      (which) => module._vridomat_step_box_setting(which));
    this.stepBox = { minStep, maxStep, startStep, repeatDelayMs, repeatIntervalMs };
  }

  /**
   * The `length` units at `pointer` as a string. Emscripten's UTF16ToString would end the text
   * at its first NUL, which a shifted text may hold anywhere.
   * @param {number} pointer
   * @param {number} length
   */
  readUnits(pointer, length) {
    return utf16.decode(new Uint16Array(this.module.HEAPU16.buffer, pointer, length));
  }

  readOutOfMemoryMessage() {
    const length = this.module._vridomat_out_of_memory_message(0);
    const pointer = this.module._malloc(length * 2);
    this.module._vridomat_out_of_memory_message(pointer);
    const message = this.readUnits(pointer, length);
    this.module._free(pointer);
    return message;
  }

  /**
   * Puts `text` into the module's memory, with room for `extraUnits` more after it, and gives
   * `use` where it is; the memory is let go after.
   * @template T
   * @param {string} text
   * @param {number} extraUnits
   * @param {(pointer: number) => T} use
   * @returns {T}
   */
  withUnits(text, extraUnits, use) {
    // stringToUTF16 ends what it writes with a NUL, which takes a unit of its own.
    const bytes = this.module.lengthBytesUTF16(text) + (extraUnits + 1) * 2;
    const pointer = this.module._malloc(bytes);
    if (pointer === 0) {
      throw new Error(this.outOfMemory);
    }
    try {
      this.module.stringToUTF16(text, pointer, bytes);
      return use(pointer);
    } finally {
      this.module._free(pointer);
    }
  }

  /**
   * Reads the text the module last made and lets it go.
   * @param {number} length
   */
  madeText(length) {
    const text = this.readUnits(this.module._vridomat_made_units(), length);
    this.module._vridomat_release_made();
    return text;
  }

  /**
   * A window's text converted by a step.
   * @param {string} text
   * @param {number} step
   */
  shiftText(text, step) {
    // The result goes after the text's units and their NUL.
    return this.withUnits(text, text.length, (pointer) => {
      const out = pointer + (text.length + 1) * 2;
      this.module._vridomat_shift(pointer, text.length, step, out);
      return this.readUnits(out, text.length);
    });
  }

  /**
   * How the lower box shows a window's text.
   * @param {string} text
   */
  shownForm(text) {
    return this.withUnits(text, 0, (pointer) =>
      this.madeText(this.module._vridomat_shown_form(pointer, text.length)));
  }

  /**
   * What the lower box's selection [shownStart, shownEnd) copies of the text it shows.
   * @param {string} text
   * @param {number} shownStart
   * @param {number} shownEnd
   */
  clipboardText(text, shownStart, shownEnd) {
    return this.withUnits(text, 0, (pointer) => this.madeText(
      this.module._vridomat_clipboard_text(pointer, text.length, shownStart, shownEnd)));
  }

  /**
   * The step a step box's text holds, unclamped, or the smallest step when it holds none.
   * @param {string} text
   */
  readStep(text) {
    return this.withUnits(text, 0, (pointer) =>
      this.module._vridomat_read_step_box(pointer, text.length));
  }

  /**
   * Whether a step box's text holds a number at all.
   * @param {string} text
   */
  holdsNumber(text) {
    return this.withUnits(text, 0, (pointer) =>
      this.module._vridomat_step_box_holds_number(pointer, text.length)) === 1;
  }

  /**
   * A step brought into the step box's range.
   * @param {number} value
   */
  clampStep(value) {
    return this.module._vridomat_clamp_step(value);
  }

  /**
   * Whether the step box takes a typed character, given the user's decimal separator.
   * @param {number} typed a code point
   * @param {number} decimalSeparator a code point
   */
  stepBoxTakes(typed, decimalSeparator) {
    return this.module._vridomat_step_box_takes(typed, decimalSeparator) === 1;
  }
}
