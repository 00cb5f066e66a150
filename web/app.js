// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the page: loads the core (the WebAssembly module) and gives the window its controls, or
// says plainly why it cannot; then keeps the page for offline use and looks for a new version.
import { startWindow } from "./window.js";

const status = document.getElementById("status");

async function loadCore() {
  if (typeof WebAssembly !== "object") {
    throw new Error("Vridomat kan inte starta: webbläsaren kör inte WebAssembly, som sidan ändrar " +
      "texten med. WebAssembly kan vara avstängt av en inställning eller en policy, eller så är " +
      "webbläsaren för gammal.");
  }
  try {
    const { default: load } = await import("./vridomat.js");
    return await load();
  } catch {
    throw new Error("Vridomat kan inte starta: sidans WebAssembly-del (vridomat.wasm) gick inte " +
      "att hämta eller köra. Ladda om sidan; hjälper inte det kan WebAssembly vara stoppat av en " +
      "inställning eller en policy.");
  }
}

// The browser's checks on the worker's address under a Trusted Types policy: the page names
// one script of its own and nothing else.
function workerScript() {
  const policy = globalThis.trustedTypes?.createPolicy("vridomat", {
    createScriptURL: (url) => {
      if (url !== "sw.js") {
        throw new TypeError(`${url} är inte sidans eget skript`);
      }
      return url;
    },
  });
  return policy ? policy.createScriptURL("sw.js") : "sw.js";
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

try {
  startWindow(await loadCore());
  keepForOffline();
} catch (error) {
  // Nothing typed could be converted, and the controls' places come from the core: the window
  // shows only why, and its boxes take nothing.
  for (const id of ["mmoOkrypt", "SpinEdit1"]) {
    document.getElementById(id).readOnly = true;
  }
  document.querySelector(".window").dataset.unavailable = "true";
  status.textContent = error.message;
}
