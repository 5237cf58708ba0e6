#!/usr/bin/env node
// Puts the browser extension together from web/extension/, the page's Message section, style
// and texts, and the cipher's WebAssembly, once for each browser family:
//   OUTDIR/extension/chromium/  unpacked, for Chromium, Chrome and Edge (a background service worker);
//   OUTDIR/extension/firefox/   unpacked, for Firefox (background scripts, its add-on id);
// and each as the archive its store takes, the folder's contents with manifest.json at the root:
//   OUTDIR/extension/murmelot-VERSION-chromium.zip and OUTDIR/extension/murmelot-VERSION-firefox.xpi.
// Both manifests come from the template web/extension/manifest.json. The texts of the menu and of the
// add-on's listing go to _locales/, from the same catalogues as the page's.
// Usage: tools/assemble-extension.js CORE_JS CORE_WASM OUTDIR
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { webTexts } = require("./web-texts");

const [coreFile, wasmFile, outDir] = process.argv.slice(2);
if (!coreFile || !wasmFile || !outDir) {
    console.error("usage: assemble-extension.js CORE_JS CORE_WASM OUTDIR");
    process.exit(2);
}
const root = path.join(__dirname, "..");
const source = (name) => path.join(root, name);

// The program's version as people read it, and as the browsers want it: numbers without
// leading zeros.
const version = "2.00";
const manifestVersion = version.split(".").map(Number).join(".");

let texts;
try {
    texts = webTexts();
} catch (error) {
    console.error(`assemble-extension.js: ${error.message}`);
    process.exit(1);
}

// The template holds what both browsers share, and under "@chromium" and "@firefox" what each
// wants of its own: Chromium a background service worker, Firefox background scripts and its
// add-on's id; each the first release with what the extension uses (action.openPopup() from a
// menu command, and scripts run in the page's own world).
const template = JSON.parse(fs.readFileSync(source("web/extension/manifest.json"), "utf8")
    .replace("@VERSION@", manifestVersion).replace("@VERSION_NAME@", version));
const shared = Object.fromEntries(Object.entries(template).filter(([key]) => !key.startsWith("@")));
const manifests = { chromium: { ...shared, ...template["@chromium"] }, firefox: { ...shared, ...template["@firefox"] } };

// The manifest's and the menu's texts, in each language as the browser wants them.
function locales() {
    const messages = { name: "title", description: "extensionDescription", decodeMenu: "decodeMenu", encodeMenu: "encodeMenu" };
    const files = {};
    for (const language of ["en", "de", "fr"]) {
        const entries = {};
        for (const [name, key] of Object.entries(messages))
            entries[name] = { message: texts.translate(language, key) };
        files[`_locales/${language}/messages.json`] = JSON.stringify(entries, null, 2) + "\n";
    }
    return files;
}

// The window has the page's Message section, its controls and their names just as there.
const pageHtml = fs.readFileSync(source("web/page.html"), "utf8");
const messageSection = pageHtml.match(/<section aria-labelledby="message-label">[\s\S]*?<\/section>/)[0];
const files = {
    "popup.html": fs.readFileSync(source("web/extension/popup.html"), "utf8").replace("@MESSAGE_SECTION@", () => messageSection),
    "popup.css": fs.readFileSync(source("web/extension/popup.css")),
    "popup.js": fs.readFileSync(source("web/extension/popup.js")),
    "tab.js": fs.readFileSync(source("web/extension/tab.js")),
    "background.js": fs.readFileSync(source("web/extension/background.js")),
    "page.css": fs.readFileSync(source("web/page.css")),
    "cipher.js": fs.readFileSync(source("web/cipher.js")),
    "texts.js": texts.source,
    "murmelot-core.js": fs.readFileSync(coreFile),
    "murmelot-core.wasm": fs.readFileSync(wasmFile),
    ...locales(),
};
for (const size of [16, 32, 48, 128])
    files[`icons/murmelot-${size}.png`] = fs.readFileSync(source(`assets/icons/murmelot-${size}.png`));

const extensionDir = path.join(outDir, "extension");
fs.rmSync(extensionDir, { recursive: true, force: true });
for (const [browser, manifest] of Object.entries(manifests)) {
    const folder = path.join(extensionDir, browser);
    for (const [name, content] of Object.entries({ ...files, "manifest.json": JSON.stringify(manifest, null, 2) + "\n" })) {
        fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
        fs.writeFileSync(path.join(folder, name), content);
    }
    // In name order and without extra attributes, so that the same files give the same archive.
    const archive = path.join(extensionDir, `murmelot-${version}-${browser}.${browser === "firefox" ? "xpi" : "zip"}`);
    const names = Object.keys(files).concat("manifest.json").sort();
    execFileSync("zip", ["-X", "-q", "-D", archive, "-@"], { cwd: folder, input: names.join("\n") });
}
