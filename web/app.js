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

const failing = (message) => () => {
  throw new Error(message);
};

function loadCore() {
  if (typeof WebAssembly !== "object") {
    return Promise.reject(new Error(NO_WEBASSEMBLY));
  }
  return import("./vridomat.js")
    .then((module) => module.default())
    .catch(failing(CORE_NOT_LOADED));
}

function startWindow(core) {
  return import("./window.js")
    .catch(failing(WINDOW_NOT_LOADED))
    .then((controls) => controls.startWindow(core));
}

// The browser's checks on the worker's address under a Trusted Types policy: the page names
// one script of its own and nothing else.
function workerScript() {
  if (!self.trustedTypes) {
    return "sw.js";
  }
  const policy = self.trustedTypes.createPolicy("vridomat", {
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

// Nothing typed could be converted: the window shows only why, and its boxes take nothing.
function showUnavailable(error) {
  for (const id of ["mmoOkrypt", "SpinEdit1"]) {
    document.getElementById(id).readOnly = true;
  }
  document.querySelector(".window").dataset.unavailable = "true";
  document.getElementById("status").textContent = error.message;
}

loadCore().then(startWindow).then(keepForOffline, showUnavailable);
