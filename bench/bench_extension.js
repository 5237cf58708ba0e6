#!/usr/bin/env node
// The browser extension in Debian's chromium and firefox-esr, reached as its tests reach it
// (tests/web/extension.js):
//  - from the button to a window that takes keys (its Message box focused), goal within 150 ms,
//    with the part of it from the browser starting the window, and to the window having read
//    the tab (Insert offered); in Firefox, which a test cannot have press the button, from the
//    test's request to open the window instead;
//  - Encode and Insert of a 2,000-character message into the chat page of each editor, from the
//    press until the field holds it, goal within 50 ms, with the way the field took it;
//  - each browser's package, goal under 1 MiB.
// Each time is the best of five runs.
// Usage: node bench/bench_extension.js BUILD_DIR [ENGINE...]
//   BUILD_DIR  a build folder configured with -DMURMELOT_BUILD_WEB_PAGE=ON (tools/test.sh web
//              makes build/gcc so), holding extension/
//   ENGINE     chromium or firefox (both when none is given)
// Needs the web tests' npm packages (cd tests/web && npm ci).
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const root = path.join(__dirname, "..");
const [build, ...chosen] = process.argv.slice(2);
if (!build || !fs.existsSync(path.join(build, "extension/chromium/manifest.json"))) {
    console.error("usage: node bench/bench_extension.js BUILD_DIR [ENGINE...] (a build folder holding extension/)");
    process.exit(2);
}
const { chats, extensionEngines, wayTaken } = require(path.join(root, "tests/web/extension.js"));
const runs = 5;

// 2,000 characters of chat: words, signs and a line break now and then.
const words = ["meet", "me", "at", "noon", "by", "the", "old", "mill,", "bring", "\"tea\"", "and", "cake!", "Größe", "ça"];
let message = "";
for (let i = 0; message.length < 2000; ++i)
    message += words[(i * 7) % words.length] + (i % 12 === 11 ? "\n" : " ");
message = message.slice(0, 2000);

const best = (times) => Math.min(...times);
const show = (ms) => `${ms.toFixed(1)} ms`;

async function measure(engine) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), `murmelot-bench-extension-${engine.name}-`));
    await engine.start(work, path.join(build, "extension", engine.name));
    try {
        const takesKeys = [];
        const ownPart = [];
        const hasRead = [];
        for (let run = 0; run < runs; ++run) {
            const chat = await engine.chat("textarea");
            const start = Date.now();
            const window = await engine.open(chat);
            hasRead.push(Date.now() - start);
            // The Message box is focused by the window's script, which has run when the
            // document's content is loaded.
            const { origin, loaded } = await window.evaluate(() => ({ origin: performance.timeOrigin,
                loaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventStart }));
            takesKeys.push(origin + loaded - start);
            ownPart.push(loaded);
            await window.close();
            await chat.close();
        }
        const opener = engine.name === "chromium" ? "the button" : "the test's request";
        console.log(`${engine.name}: from ${opener} to a window that takes keys: ${show(best(takesKeys))} (goal within 150 ms); ` +
                    `of which the window's own, from its start: ${show(best(ownPart))}; to the window having read the tab: ${show(best(hasRead))}`);

        for (const name of chats.filter((chat) => chat !== "refusing")) {
            const times = [];
            let way;
            for (let run = 0; run < runs; ++run) {
                const chat = await engine.chat(name);
                const window = await engine.open(chat);
                await window.evaluate((text) => (document.getElementById("message").value = text), message);
                const from = await chat.evaluate(() => record.events.length);
                // The window stays open to give its time; it closes itself once the field holds the text.
                const { ms, notice } = await window.evaluate(async () => {
                    window.close = () => {};
                    const start = performance.now();
                    await insert();
                    return { ms: performance.now() - start, notice: document.getElementById("copy-status").textContent };
                });
                const held = await chat.evaluate(() => window.fixture.text().length);
                if (notice || held < 2000)
                    throw new Error(`${name}: the field holds ${held} characters; the window says ${JSON.stringify(notice)}`);
                times.push(ms);
                way = await wayTaken(chat, from);
                await window.close();
                await chat.close();
            }
            console.log(`${engine.name}: Encode and Insert of 2,000 characters into ${name}: ${show(best(times))} (goal within 50 ms)` +
                        ` (taken by ${way})`);
        }
    } finally {
        await engine.stop();
        fs.rmSync(work, { recursive: true, force: true });
    }
}

(async () => {
    for (const [browser, archive] of [["chromium", "murmelot-2.00-chromium.zip"], ["firefox", "murmelot-2.00-firefox.xpi"]]) {
        const size = fs.statSync(path.join(build, "extension", archive)).size;
        console.log(`${browser}: ${archive}: ${(size / 1024).toFixed(1)} KiB (goal under 1 MiB)`);
    }
    for (const engine of extensionEngines.filter((e) => chosen.length === 0 || chosen.includes(e.name)))
        await measure(engine);
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
