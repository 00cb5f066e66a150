// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// The upper text box's editing by the page: a text put in at the caret, or the box's whole text
// replaced (emptied by Töm textrutor), so that Ctrl+Z (the menu's Ångra, a phone's undo) takes
// it back whatever its length.

// The box's own editing takes time that grows with the square of the line breaks inserted (a
// thousand take seconds); a text with more goes in at once, and the page keeps what it replaced.
const MOST_LINE_BREAKS_EDITED = 200;

/**
 * Whether `text` has more line breaks than `most`: a CR alone (an old Mac's text) breaks a line
 * as LF and CR LF do.
 * @param {string} text
 * @param {number} most
 */
function moreLineBreaks(text, most) {
  const breaks = /\r\n?|\n/g;
  let count = 0;
  while (breaks.exec(text) !== null) {
    if (++count > most) {
      return true;
    }
  }
  return false;
}

/**
 * A change the page made at once, without the box's editing: the text before and after it, and
 * the selection before.
 * @typedef {{ before: string, after: string, start: number, end: number }} Change
 */

export class TMemo {
  /**
   * @param {HTMLTextAreaElement} box
   * @param {() => void} changed told of each change the page makes to the box, as an input
   *   event tells of the user's
   */
  constructor(box, changed) {
    this.box = box;
    this.changed = changed;
    /** @type {Change[]} */
    this.undone = [];
    /** @type {Change[]} */
    this.done = [];
    box.addEventListener("beforeinput", (event) => {
      if ((event.inputType === "historyUndo" && this.takeBack()) ||
          (event.inputType === "historyRedo" && this.putBack())) {
        event.preventDefault();
      }
    });
    // Where the browser sends no beforeinput for an undo it has nothing of its own to undo.
    box.addEventListener("keydown", (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) {
        return;
      }
      const key = event.key.toLowerCase();
      const redo = key === "y" || (key === "z" && event.shiftKey);
      if ((key === "z" && !event.shiftKey && this.takeBack()) || (redo && this.putBack())) {
        event.preventDefault();
      }
    });
    // Typing after the page's change makes the box's own undo the one that counts again.
    box.addEventListener("input", (event) => {
      const type = /** @type {InputEvent} */ (event).inputType;
      if (type !== "historyUndo" && type !== "historyRedo") {
        this.done = [];
        this.undone = [];
      }
    });
  }

  /**
   * Puts `text` in place of the box's selection (the one it had when it last had the focus),
   * the caret after it, through the box's own editing where that is quick; the focus stays
   * where it was.
   * @param {string} text
   */
  insert(text) {
    const box = this.box;
    const focused = document.activeElement;
    box.focus({ preventScroll: true });
    let inserted = false;
    if (!moreLineBreaks(text, MOST_LINE_BREAKS_EDITED)) {
      try {
        inserted = document.execCommand("insertText", false, text);
      } catch {
        // A browser without the command: the page keeps the change itself.
      }
    }
    if (!inserted) {
      this.change(() => box.setRangeText(text, box.selectionStart, box.selectionEnd, "end"));
    }
    if (focused instanceof HTMLElement && focused !== box) {
      focused.focus({ preventScroll: true });
    }
  }

  /**
   * Replaces the box's whole text, as Ctrl+Z can take back.
   * @param {string} text
   */
  set(text) {
    if (this.box.value !== text) {
      this.change(() => {
        this.box.value = text;
      });
    }
  }

  /** @param {() => void} make */
  change(make) {
    const { value: before, selectionStart: start, selectionEnd: end } = this.box;
    make();
    this.done.push({ before, after: this.box.value, start, end });
    this.undone = [];
    this.changed();
  }

  // Takes back the page's last change when the box still shows it.
  takeBack() {
    const last = this.done.at(-1);
    if (!last || this.box.value !== last.after) {
      return false;
    }
    this.done.pop();
    this.box.value = last.before;
    this.box.setSelectionRange(last.start, last.end);
    this.undone.push(last);
    this.changed();
    return true;
  }

  putBack() {
    const last = this.undone.at(-1);
    if (!last || this.box.value !== last.before) {
      return false;
    }
    this.undone.pop();
    this.box.value = last.after;
    // The caret after what was put in, as after the change itself.
    const caret = Math.max(0, last.after.length - (last.before.length - last.end));
    this.box.setSelectionRange(caret, caret);
    this.done.push(last);
    this.changed();
    return true;
  }
}
