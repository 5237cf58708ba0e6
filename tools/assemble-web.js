#!/usr/bin/env node
// Puts the browser page together as one file: the HTML with its style, its script, the
// translations the script uses from the desktop program's catalogues, the program's icon, and
// the worker (the WebAssembly cipher and text-file rules, and their wrapper) as text the page
// starts a worker from. A Content-Security-Policy names each inline part by its hash and
// forbids every network request.
// Usage: tools/assemble-web.js CORE_JS CORE_WASM OUT_HTML
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

const [coreFile, wasmFile, outFile] = process.argv.slice(2);
if (!coreFile || !wasmFile || !outFile) {
    console.error("usage: assemble-web.js CORE_JS CORE_WASM OUT_HTML");
    process.exit(2);
}
const root = path.join(__dirname, "..");
const read = (name) => fs.readFileSync(path.join(root, name), "utf8");

function unescapeXml(text) {
    return text.replace(/&(#x[0-9a-f]+|#\d+|amp|lt|gt|quot|apos);/gi, (_, entity) => {
        const named = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" }[entity.toLowerCase()];
        if (named)
            return named;
        return String.fromCodePoint(entity[1].toLowerCase() === "x" ? parseInt(entity.slice(2), 16) : parseInt(entity.slice(1), 10));
    });
}

// context + "\u0004" + source -> translation, for the finished entries of a Qt catalogue.
function readCatalogue(name) {
    const entries = {};
    for (const [, body] of read(name).matchAll(/<context>([\s\S]*?)<\/context>/g)) {
        const context = unescapeXml(body.match(/<name>([\s\S]*?)<\/name>/)[1]);
        for (const [, message] of body.matchAll(/<message>([\s\S]*?)<\/message>/g)) {
            const source = message.match(/<source>([\s\S]*?)<\/source>/);
            const translation = message.match(/<translation>([\s\S]*?)<\/translation>/);
            if (source && translation)
                entries[context + "\u0004" + unescapeXml(source[1])] = unescapeXml(translation[1]);
        }
    }
    return entries;
}

const texts = read("web/texts.js");
// The texts the page marks for translation, as lupdate finds them.
const used = [...texts.matchAll(/QT_TRANSLATE_NOOP\(\s*("(?:[^"\\]|\\.)*")\s*,\s*("(?:[^"\\]|\\.)*")\s*\)/g)]
    .map(([, context, source]) => JSON.parse(context) + "\u0004" + JSON.parse(source));
const catalogues = {};
for (const language of ["de", "fr"]) {
    const all = readCatalogue(`translations/murmelot_${language}.ts`);
    catalogues[language] = {};
    for (const key of used) {
        if (!(key in all)) {
            console.error(`assemble-web.js: murmelot_${language}.ts has no finished translation of ${JSON.stringify(key.replace("\u0004", ": "))}`);
            process.exit(1);
        }
        catalogues[language][key] = all[key];
    }
}

// Text inside a script element must not close it.
const scriptText = (text) => text.replace(/<\/(script)/gi, "<\\/$1");
const wasm = `const murmelotWasm = "${fs.readFileSync(wasmFile).toString("base64")}";`;
const worker = scriptText([wasm, fs.readFileSync(coreFile, "utf8"), read("web/cipher.js"), read("web/fileworker.js")].join("\n"));
const script = scriptText(texts.replace("/* @CATALOGUES@ */ {}", () => JSON.stringify(catalogues)) + "\n" + read("web/page.js"));
const style = read("web/page.css");
const icon = "data:image/png;base64," + fs.readFileSync(path.join(root, "assets/icons/murmelot-32.png")).toString("base64");

const hash = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;
// No request of any kind: the page's script and style by hash, the worker from the blob the
// page makes of its text, WebAssembly compiled from bytes, the icon from data. Downloads are
// blobs too.
const csp = [
    "default-src 'none'",
    `script-src ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    "worker-src blob:",
    "img-src data:",
    "base-uri 'none'",
    "form-action 'none'",
].join("; ");

const html = read("web/page.html").replace(/@(CSP|ICON|STYLE|WORKER|SCRIPT)@/g, (_, name) =>
    ({ CSP: csp, ICON: icon, STYLE: style, WORKER: worker, SCRIPT: script })[name]);
fs.writeFileSync(outFile, html);
