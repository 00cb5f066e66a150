// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The form model on the loaded WebAssembly module, with JavaScript strings in and out: each
// string goes into the module's memory as the UTF-16 units it is made of and comes back the same
// way. The model decides every rule of the window; the page only tells it what happened.

/**
 * The parts of the emscripten module that the page uses: its memory, its allocator, the core's
 * exports, and the page's binding that the model calls (window.js).
 * @typedef {{
 *   HEAPU8: Uint8Array,
 *   HEAPU16: Uint16Array,
 *   _malloc: (bytes: number) => number,
 *   _free: (pointer: number) => void,
 *   page?: object,
 *   [name: `_vridomat_${string}`]: (...values: number[]) => number,
 * }} Module
 */

const utf16 = new TextDecoder("utf-16le");

// The keys the model gives a meaning of its own, in the order of vridomat::Key.
export const Key = { Other: 0, Enter: 1, Escape: 2, Up: 3, Down: 4 };

/**
 * A key press as the model takes it (vridomat::KeyPress): the key, what it types, and Alt and
 * Ctrl (or the Command key).
 * @typedef {{ key: number, text: string, alt: boolean, ctrl: boolean }} KeyPress
 */

export class Core {
  /**
   * @param {Module} module the loaded module
   * @param {object} page the page's controls, as the model calls them
   */
  constructor(module, page) {
    this.module = module;
    module.page = page;
    /** @type {Map<string, number>} each control's id in the design, by its name */
    this.ids = new Map();
    for (let index = 0; index < module._vridomat_control_count(); index++) {
      const length = module._vridomat_control_name(index, 0);
      const pointer = module._malloc(length);
      module._vridomat_control_name(index, pointer);
      const name = new TextDecoder().decode(module.HEAPU8.subarray(pointer, pointer + length));
      module._free(pointer);
      this.ids.set(name, module._vridomat_control_setting(index, 6));
    }
    const [minStep, maxStep] = [0, 1].map((which) => module._vridomat_step_box_setting(which));
    this.stepBox = { minStep, maxStep };
    // Read at the start while there is room: the message for a text too large for the memory.
    const length = module._vridomat_out_of_memory_message(0);
    const pointer = module._malloc(length * 2);
    module._vridomat_out_of_memory_message(pointer);
    this.outOfMemory = this.readUnits(pointer, length);
    module._free(pointer);
  }

  /**
   * The `length` units at `pointer` as a string. Emscripten's UTF16ToString would end the text
   * at its first NUL, which a shifted text may hold anywhere.
   * @param {number} pointer
   * @param {number} length
   */
  readUnits(pointer, length) {
    return utf16.decode(this.module.HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
  }

  /**
   * Puts `text` into the module's memory and gives `use` where it is; the memory is let go after.
   * @template T
   * @param {string} text
   * @param {(pointer: number) => T} use
   * @returns {T}
   */
  withUnits(text, use) {
    const pointer = this.intoMemory(text);
    if (pointer === 0) {
      throw new RangeError(this.outOfMemory);
    }
    try {
      return use(pointer);
    } finally {
      this.module._free(pointer);
    }
  }

  /**
   * `text`'s units in memory taken with malloc, for the caller to free; 0 when there is no room.
   * @param {string} text
   */
  intoMemory(text) {
    const pointer = this.module._malloc(text.length * 2 + 2);
    if (pointer !== 0) {
      const units = this.module.HEAPU16.subarray(pointer >> 1, (pointer >> 1) + text.length);
      for (let i = 0; i < text.length; i++) {
        units[i] = text.charCodeAt(i);
      }
    }
    return pointer;
  }

  /** @param {string} name */
  idOf(name) {
    return this.ids.get(name) ?? 0;
  }

  /** @param {number} button */
  press(button) {
    this.module._vridomat_press(button);
  }

  /**
   * Tells the model of a key pressed while the control `focused` has the focus; true when the
   * model has dealt with it and the browser is to do nothing more.
   * @param {number} focused
   * @param {KeyPress} press
   * @param {number} decimalSeparator the user's, a code point
   */
  keyPressed(focused, press, decimalSeparator) {
    return this.withUnits(press.text, (pointer) => this.module._vridomat_key_pressed(focused,
      press.key, pointer, press.text.length, press.alt ? 1 : 0, press.ctrl ? 1 : 0,
      decimalSeparator)) === 1;
  }

  /**
   * The button a key press would press, or 0: so that the page can show its busy sign first.
   * @param {number} focused
   * @param {KeyPress} press
   * @param {number} decimalSeparator
   */
  buttonOfKey(focused, press, decimalSeparator) {
    return this.withUnits(press.text, (pointer) => this.module._vridomat_button_of_key(focused,
      press.key, pointer, press.text.length, press.alt ? 1 : 0, press.ctrl ? 1 : 0,
      decimalSeparator));
  }

  /**
   * What copying a box's selection takes, or null when nothing is selected.
   * @param {number} box
   */
  copiedText(box) {
    const length = this.module._vridomat_copied_text(box);
    if (length < 0) {
      return null;
    }
    const text = this.readUnits(this.module._vridomat_made_units(), length);
    this.module._vridomat_release_made();
    return text;
  }

  /**
   * The paste the model asked for has ended: refused by the browser, with no text on the
   * clipboard, or pasted.
   * @param {"refused" | "nothing" | "pasted"} how
   */
  pasteEnded(how) {
    this.module._vridomat_paste_ended(["refused", "nothing", "pasted"].indexOf(how));
  }

  /** @param {boolean} byKeyboard */
  stepBoxEntered(byKeyboard) {
    this.module._vridomat_step_box_entered(byKeyboard ? 1 : 0);
  }

  /** @param {boolean} toAnotherControl */
  stepBoxLeft(toAnotherControl) {
    this.module._vridomat_step_box_left(toAnotherControl ? 1 : 0);
  }

  /**
   * @param {number} direction 1 up, -1 down
   * @param {boolean} primaryButton
   */
  arrowPressed(direction, primaryButton) {
    this.module._vridomat_arrow_pressed(direction, primaryButton ? 1 : 0);
  }

  /** @param {boolean} on */
  arrowPointerOn(on) {
    this.module._vridomat_arrow_pointer_on(on ? 1 : 0);
  }

  /** @param {boolean} overTheArrow */
  arrowReleased(overTheArrow) {
    this.module._vridomat_arrow_released(overTheArrow ? 1 : 0);
  }

  arrowCancelled() {
    this.module._vridomat_arrow_cancelled();
  }

  /** @param {number} direction */
  arrowInvoked(direction) {
    this.module._vridomat_arrow_invoked(direction);
  }

  repeatTimerFired() {
    this.module._vridomat_repeat_timer_fired();
  }

  // The step a conversion reads now.
  stepValue() {
    return this.module._vridomat_step_value();
  }

  /**
   * A step brought into the step box's range.
   * @param {number} value
   */
  clampStep(value) {
    return this.module._vridomat_clamp_step(value);
  }

  /**
   * Whether a step box's text holds a number at all.
   * @param {string} text
   */
  holdsNumber(text) {
    return this.withUnits(text, (pointer) =>
      this.module._vridomat_step_box_holds_number(pointer, text.length)) === 1;
  }
}
