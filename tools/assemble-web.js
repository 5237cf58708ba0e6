#!/usr/bin/env node
// Puts the browser page together from one source in two forms:
//   OUTDIR/murmelot.html  one file that works from disk: the HTML with its style, its script, the
//                         translations the script uses from the desktop program's catalogues,
//                         the program's icon and title art, and the worker (the WebAssembly cipher
//                         and text-file rules, and their wrapper) as text the page starts a worker
//                         from;
//   OUTDIR/app/           the same page as an installable web app for a static host: index.html
//                         linking a web app manifest, a service worker that keeps the app's files
//                         for use offline, and the icons.
// A Content-Security-Policy names each inline part by its hash; the single file may make no
// request at all, the app none outside its own origin.
// Usage: tools/assemble-web.js CORE_JS CORE_WASM OUTDIR
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { webTexts } = require("./web-texts");

const [coreFile, wasmFile, outDir] = process.argv.slice(2);
if (!coreFile || !wasmFile || !outDir) {
    console.error("usage: assemble-web.js CORE_JS CORE_WASM OUTDIR");
    process.exit(2);
}
const root = path.join(__dirname, "..");
const read = (name) => fs.readFileSync(path.join(root, name), "utf8");
const dataUrl = (name) => "data:image/png;base64," + fs.readFileSync(path.join(root, name)).toString("base64");

let texts;
try {
    texts = webTexts().source;
} catch (error) {
    console.error(`assemble-web.js: ${error.message}`);
    process.exit(1);
}

// Text inside a script element must not close it.
const scriptText = (text) => text.replace(/<\/(script)/gi, "<\\/$1");
const wasm = `const murmelotWasm = "${fs.readFileSync(wasmFile).toString("base64")}";`;
const worker = scriptText([wasm, fs.readFileSync(coreFile, "utf8"), read("web/cipher.js"), read("web/fileworker.js")].join("\n"));
const script = scriptText(texts + "\n" + read("web/page.js") + "\n" +
                          read("web/app.js"));
const style = read("web/page.css");
// The title bar of the installed app and the browser's bar take the colour of the page's title band.
const themeColour = style.match(/--band:\s*(#[0-9a-f]{6})/i)[1];

// The title art's size as a PNG's header gives it, so that the page keeps its place while it loads.
const titlePng = fs.readFileSync(path.join(root, "assets/web/title.png"));
const titleArtSize = `width="${titlePng.readUInt32BE(16)}" height="${titlePng.readUInt32BE(20)}"`;

const hash = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;

// The page's HTML with its policy. The single file makes no request of any kind: the page's
// script and style by hash, the worker from the blob the page makes of its text, WebAssembly
// compiled from bytes, the pictures from data. Downloads are blobs too. The app may also load
// its manifest, service worker and icons, from its own origin only.
function page({ app }) {
    const csp = [
        "default-src 'none'",
        `script-src ${hash(script)} 'wasm-unsafe-eval'`,
        `style-src ${hash(style)}`,
        app ? "worker-src blob: 'self'" : "worker-src blob:",
        app ? "img-src data: 'self'" : "img-src data:",
        ...(app ? ["manifest-src 'self'"] : []),
        "base-uri 'none'",
        "form-action 'none'",
    ].join("; ");
    const head = app ? '<link rel="manifest" href="manifest.webmanifest">\n<link rel="apple-touch-icon" href="murmelot-192.png">\n' : "";
    const parts = { CSP: csp, APP_HEAD: head, THEME: themeColour, ICON: dataUrl("assets/icons/murmelot-32.png"),
        TITLE_ART: dataUrl("assets/web/title.png"), TITLE_ART_SIZE: titleArtSize, STYLE: style, WORKER: worker, SCRIPT: script };
    return read("web/page.html").replace(/@([A-Z_]+)@\n?/g, (mark, name) => (name in parts ? parts[name] : mark));
}

fs.writeFileSync(path.join(outDir, "murmelot.html"), page({ app: false }));

// The app: its files, then the service worker that keeps exactly those under a cache named
// after their contents, so that a new build replaces the old one's cache.
const appDir = path.join(outDir, "app");
fs.rmSync(appDir, { recursive: true, force: true });
fs.mkdirSync(appDir);
const icons = [
    { src: "murmelot-192.png", sizes: "192x192", type: "image/png", purpose: "any" },
    { src: "murmelot-512.png", sizes: "512x512", type: "image/png", purpose: "any" },
    { src: "murmelot-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
];
const manifest = {
    id: "./",
    name: "The Murmelot",
    short_name: "Murmelot",
    description: "Encodes and decodes short messages and text files as The Murmelot does.",
    lang: "en",
    start_url: "./",
    scope: "./",
    display: "standalone",
    theme_color: themeColour,
    background_color: themeColour,
    icons,
    // Shared text opens the app with it in the Message box: index.html?title=…&text=…&url=…
    share_target: {
        action: "./",
        method: "GET",
        enctype: "application/x-www-form-urlencoded",
        params: { title: "title", text: "text", url: "url" },
    },
    file_handlers: [{ action: "./", accept: { "text/plain": [".txt"] } }],
};
const appFiles = {
    "index.html": page({ app: true }),
    "manifest.webmanifest": JSON.stringify(manifest, null, 2) + "\n",
};
for (const { src } of icons)
    appFiles[src] = fs.readFileSync(path.join(root, "assets/web", src));
const version = crypto.createHash("sha256");
for (const name of Object.keys(appFiles).sort())
    version.update(name).update(appFiles[name]);
const cached = ["./", ...Object.keys(appFiles).sort()];
appFiles["sw.js"] = read("web/serviceworker.js")
    .replace('/* @VERSION@ */ "dev"', () => JSON.stringify(version.digest("hex").slice(0, 16)))
    .replace("/* @FILES@ */ []", () => JSON.stringify(cached));
for (const [name, content] of Object.entries(appFiles))
    fs.writeFileSync(path.join(appDir, name), content);
