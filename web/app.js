// SPDX-License-Identifier: GPL-3.0-or-later
// @ts-check
// Starts the page: loads the core (the WebAssembly module) and the window's controls, or says
// plainly why it cannot; then keeps the page for offline use and looks for a new version.
// Written for older browsers too (no top-level await, no optional chaining), so that one too
// old for the window still gets the message.

const NO_WEBASSEMBLY = "Vridomat kan inte starta: webbläsaren kör inte WebAssembly, som sidan " +
  "ändrar texten med. WebAssembly kan vara avstängt av en inställning eller en policy, eller så " +
  "är webbläsaren för gammal.";
const CORE_NOT_LOADED = "Vridomat kan inte starta: sidans WebAssembly-del (vridomat.wasm) gick " +
  "inte att hämta eller köra. Ladda om sidan; hjälper inte det kan WebAssembly vara stoppat av " +
  "en inställning eller en policy.";
const WINDOW_NOT_LOADED = "Vridomat kan inte starta: sidan gick inte att hämta hel, eller så " +
  "är webbläsaren för gammal för den. Ladda om sidan, eller använd en nyare webbläsare.";

/** @param {string} message */
const failing = (message) => () => {
  throw new Error(message);
};

// Built with the site, the module is named only for the browser to load.
const CORE_MODULE = "./vridomat.js";

/** @returns {Promise<import("./core.js").Module>} */
function loadCore() {
  if (typeof WebAssembly !== "object") {
    return Promise.reject(new Error(NO_WEBASSEMBLY));
  }
  return import(CORE_MODULE)
    .then((module) => module.default())
    .catch(failing(CORE_NOT_LOADED));
}

/** @param {import("./core.js").Module} core */
function startWindow(core) {
  return import("./window.js")
    .catch(failing(WINDOW_NOT_LOADED))
    .then((controls) => controls.startWindow(core));
}

// The browser's checks on the worker's address under a Trusted Types policy: the page names
// one script of its own and nothing else.
/**
 * @typedef {{ createScriptURL: (url: string) => string }} ScriptPolicy
 * @typedef {{ createPolicy: (name: string, rules: ScriptPolicy) => ScriptPolicy }} TrustedTypes
 */
function workerScript() {
  const trustedTypes = /** @type {{ trustedTypes?: TrustedTypes }} */ (self).trustedTypes;
  if (!trustedTypes) {
    return "sw.js";
  }
  const policy = trustedTypes.createPolicy("vridomat", {
    createScriptURL: (url) => {
      if (url !== "sw.js") {
        throw new TypeError(`${url} är inte sidans eget skript`);
      }
      return url;
    },
  });
  return policy.createScriptURL("sw.js");
}

function keepForOffline() {
  if (!("serviceWorker" in navigator)) {
    return;
  }
  // Each start asks for the worker again, so that a new version put on the host is fetched
  // now rather than when the browser next gets round to it.
  Promise.resolve()
    .then(() => navigator.serviceWorker.register(workerScript()))
    .then((registration) => registration.update())
    .catch(() => {
      // Without it the page still works; it is only not kept for offline use.
    });
}

const workingWindow = /** @type {HTMLElement} */ (document.querySelector(".window"));

// The page has its core: the loading sign goes.
function showReady() {
  workingWindow.removeAttribute("aria-busy");
  /** @type {HTMLElement} */ (document.getElementById("status")).textContent = "";
}

// Nothing typed could be converted: the window shows only why, and its boxes take nothing.
/** @param {Error} error */
function showUnavailable(error) {
  for (const id of ["mmoOkrypt", "SpinEdit1"]) {
    /** @type {HTMLInputElement} */ (document.getElementById(id)).readOnly = true;
  }
  workingWindow.removeAttribute("aria-busy");
  workingWindow.dataset.unavailable = "true";
  /** @type {HTMLElement} */ (document.getElementById("status")).textContent = error.message;
}

loadCore().then(startWindow).then(() => {
  showReady();
  keepForOffline();
}, showUnavailable);
