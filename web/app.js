// What the page does with the system around it, where the browser offers it: text shared into
// it (the app's share target), the result shared out through the system's share sheet, text
// files opened with the app, and, in the app, the service worker that keeps it working offline.
"use strict";

// The share target opens the app as ?title=…&text=…&url=…; the Message box gets the text (or,
// from a sharer that sends none, the address or the title), ready for Encode or Decode. The
// query goes from the address, so that a reload does not bring it back.
function takeSharedText() {
    const shared = new URLSearchParams(location.search);
    const text = ["text", "url", "title"].map((name) => shared.get(name)).find((value) => value !== null);
    if (text === undefined)
        return;
    history.replaceState(null, "", location.pathname);
    $("message").value = text;
    $("message").focus();
}

// Only where the browser has a share sheet (phones, mostly) is there a Share button.
function offerShare() {
    if (typeof navigator.share !== "function")
        return;
    $("share").hidden = false;
    $("share").addEventListener("click", async () => {
        try {
            await navigator.share({ text: $("result").value });
        } catch (error) {
            // Closing the share sheet is no failure.
            if (error.name !== "AbortError")
                $("copy-status").textContent = tr(texts.notShared);
        }
    });
}

// A text file opened with the installed app is taken as if chosen under Text file.
function openLaunchedFiles() {
    if (!("launchQueue" in window))
        return;
    launchQueue.setConsumer(async ({ files }) => {
        if (!files?.length)
            return;
        const chosen = new DataTransfer();
        chosen.items.add(await files[0].getFile());
        $("file").files = chosen.files;
        $("file").dispatchEvent(new Event("change", { bubbles: true }));
        $("file").focus();
    });
}

// Only the app (the page with a manifest, from a web host) has a service worker. A new build's
// worker takes over while the page is open; the page says so, since it still shows the old one.
function keepOffline() {
    if (!document.querySelector('link[rel="manifest"]') || !("serviceWorker" in navigator))
        return;
    const updating = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (updating)
            $("app-status").textContent = tr(texts.updated);
    });
    // Without its worker (a browser that refuses one) the app still works while online.
    navigator.serviceWorker.register("sw.js").catch(() => {});
}

takeSharedText();
offerShare();
openLaunchedFiles();
keepOffline();
