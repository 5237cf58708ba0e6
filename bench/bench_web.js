#!/usr/bin/env node
// The browser page beside the native program, measured side by side in one run, in each engine
// the page's tests use (Chromium, Firefox ESR, WebKitGTK; tests/web/engines.js):
//  - a 64 MiB text file encoded in the page (chosen, Encode file pressed, until Download shows,
//    then until the download is saved) and by `murmelot encode --file` (the process from start
//    to end), goal within 3 times in Chromium and 5 times in the others, with where the page's
//    time goes: the page reading the file and handing it to the worker (until the last piece is
//    sent), the worker finding the encoding (until the progress moves), coding and writing (until
//    it is full), making the result a download (until Download shows), saving it; and beside it
//    the browser alone reading such a file;
//  - a 16 Mi character message through the page's message worker, and the message codec over
//    the same characters: the same C function, murmelot_encode_message_utf16_into, compiled to
//    WebAssembly (under Node.js) and natively (bench_message_core), goal within 3 times;
//  - the page's first paint from a local file, goal under 300 ms, and the web app's (app/ beside
//    the page) from its service worker with its host stopped, as a phone opens it offline;
//  - the page's size, goal under 1 MiB.
// Each time is the best of three runs. The files are made in a scratch folder and deleted.
// Usage: tests/web/with-display.sh node bench/bench_web.js BUILD_DIR [ENGINE...]
//   BUILD_DIR  a build folder configured with -DMURMELOT_BUILD_WEB_PAGE=ON and
//              -DMURMELOT_BUILD_BENCHMARKS=ON (tools/test.sh web makes build/gcc so), holding the
//              program, murmelot.html, web/murmelot-core.js and bench/bench_message_core
//   ENGINE     chromium, firefox or webkit (all three when none is given; webkit needs DISPLAY)
// Needs the web tests' npm packages (cd tests/web && npm ci).
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const root = path.join(__dirname, "..");
const [build, ...chosen] = process.argv.slice(2);
if (!build || !fs.existsSync(path.join(build, "murmelot.html"))) {
    console.error("usage: node bench/bench_web.js BUILD_DIR [ENGINE...] (a build folder holding murmelot.html)");
    process.exit(2);
}
const { engines } = require(path.join(root, "tests/web/engines"));
const { serve } = require(path.join(root, "tests/web/server"));
const program = path.resolve(build, "murmelot");
const page = path.resolve(build, "murmelot.html");
const appDir = path.resolve(build, "app");
const pageUrl = pathToFileURL(page).href;
const coreFile = path.resolve(build, "web/murmelot-core.js");
const nativeMessage = path.resolve(build, "bench/bench_message_core");
const runs = 3;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-bench-web-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));
const line = 'The letter came on a grey morning. "Nobody reads the small print," said Quentin, folding it twice.\r\n';

// Prose in CR LF lines of about 100 characters, with capitals, quotes and punctuation.
function prose(units) {
    return line.repeat(Math.ceil(units / line.length)).slice(0, units);
}

function best(measure) {
    let fastest = Infinity;
    for (let i = 0; i < runs; ++i)
        fastest = Math.min(fastest, measure());
    return fastest;
}

async function bestAsync(measure) {
    let fastest = Infinity;
    for (let i = 0; i < runs; ++i)
        fastest = Math.min(fastest, await measure());
    return fastest;
}

function row(what, page, native, unit, goal) {
    const ratio = page / native;
    console.log(`${what.padEnd(44)} page ${page.toFixed(1).padStart(8)} ${unit}   native ${native.toFixed(1).padStart(8)} ${unit}` +
                `   ratio ${ratio.toFixed(2)} (goal <= ${goal})`);
}

// Times one Encode file in the page, from the press to the download saved, and its stages as the
// page shows them: the progress's first move (the bytes stored in the worker and their encoding
// found), the progress full (coded and written), Download shown.
async function encodeFile(tab) {
    await tab.evaluate(() => {
        const times = (window.benchTimes = {});
        const now = () => performance.now();
        document.querySelector("#encode-file").addEventListener("click", () => (times.pressed = now()), { capture: true, once: true });
        // The page's file worker, watched for the last piece of the file handed to it.
        if (!workers.file.benchPost) {
            workers.file.benchPost = workers.file.postMessage;
            workers.file.postMessage = function (message, transfer) {
                if (message.piece)
                    window.benchTimes.sent = now();
                return this.benchPost(message, transfer);
            };
        }
        const progress = document.querySelector("#progress");
        const download = document.querySelector("#download");
        const observer = new MutationObserver(() => {
            if (times.detected === undefined && progress.value > 0)
                times.detected = now();
            if (times.coded === undefined && progress.value === 1)
                times.coded = now();
            if (!download.hidden) {
                times.shown = now();
                observer.disconnect();
            }
        });
        observer.observe(progress, { attributes: true });
        observer.observe(download, { attributes: true });
    });
    await tab.click("#encode-file");
    await tab.waitFor(() => window.benchTimes.shown !== undefined);
    const times = await tab.evaluate(() => window.benchTimes);
    const start = Date.now();
    const { savedAt } = await tab.download("#download");
    return { ...times, saved: times.shown + savedAt - start };
}

async function measureEngine(engine, big, nativeFile) {
    await engine.start(scratch);
    try {
        const firstPaint = await bestAsync(async () => {
            const tab = await engine.open(pageUrl);
            await tab.waitFor(() => performance.getEntriesByName("first-contentful-paint").length > 0);
            const ms = await tab.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
            await tab.close();
            return ms;
        }).catch((error) => `not measured (${error.message})`);
        console.log(`  first contentful paint from a local file: ${typeof firstPaint === "number" ? firstPaint.toFixed(0) + " ms" : firstPaint} (goal under 300 ms)`);

        console.log(`  first contentful paint of the app from its service worker, the host stopped: ${await appFirstPaint(engine)}`);

        const tab = await engine.open(pageUrl);
        await tab.uploadFile("#file", big);
        let fastest = null;
        for (let i = 0; i < runs; ++i) {
            const times = await encodeFile(tab);
            if (!fastest || times.saved - times.pressed < fastest.saved - fastest.pressed)
                fastest = times;
        }
        const goal = engine.name === "chromium" ? 3 : 5;
        row("encode a 64 MiB file, until Download shows", fastest.shown - fastest.pressed, nativeFile, "ms", goal);
        row("encode a 64 MiB file, until it is saved", fastest.saved - fastest.pressed, nativeFile, "ms", goal);
        console.log(`  of which: read and handed to the worker ${(fastest.sent - fastest.pressed).toFixed(0)} ms, ` +
                    `encoding found ${(fastest.detected - fastest.sent).toFixed(0)} ms, ` +
                    `coded and written ${(fastest.coded - fastest.detected).toFixed(0)} ms, ` +
                    `made a download ${(fastest.shown - fastest.coded).toFixed(0)} ms, saved ${(fastest.saved - fastest.shown).toFixed(0)} ms`);
        // What any page pays: the browser reading the chosen file in the page's pieces, and
        // storing a download of the same size.
        const floors = [];
        for (let i = 0; i < runs; ++i) {
            floors.push(await tab.evaluate(async () => {
                const file = document.querySelector("#file").files[0];
                const start = performance.now();
                const pieces = [];
                for (let at = 0; at < file.size; at += 8 << 20)
                    pieces.push(await file.slice(at, at + (8 << 20)).arrayBuffer());
                const read = performance.now() - start;
                URL.revokeObjectURL(URL.createObjectURL(new Blob(pieces)));
                return { read, stored: performance.now() - start };
            }));
        }
        const floor = (key) => Math.min(...floors.map((f) => f[key])).toFixed(0);
        console.log(`  the browser alone reading such a file in the page's pieces: ${floor("read")} ms, and making a download of it: ${floor("stored")} ms`);

        // The message through the page's worker, as Encode sends it.
        const messageMs = await tab.evaluate(async (units, line, runs) => {
            const text = line.repeat(Math.ceil(units / line.length)).slice(0, units);
            let fastest = Infinity;
            for (let i = 0; i < runs; ++i) {
                const start = performance.now();
                await send({ kind: "message", direction: "encode", text }).answer;
                fastest = Math.min(fastest, performance.now() - start);
            }
            return fastest;
        }, 16 << 20, line, runs);
        await tab.close();
        return messageMs;
    } finally {
        await engine.stop();
    }
}

// The app opened once from a host, so that its service worker holds it; then, with the host
// stopped, reloaded as a phone opens it from the home screen without a connection, timing the
// first paint each time in the same tab (and so the same worker and cache).
async function appFirstPaint(engine) {
    if (!fs.existsSync(path.join(appDir, "index.html")))
        return "not measured (no app in this build)";
    const host = await serve(appDir);
    const tab = await engine.open(`${host.origin}/`);
    try {
        await tab.waitFor(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null);
        await host.stop();
        const ms = await bestAsync(async () => {
            const before = await tab.evaluate(() => performance.timeOrigin);
            await tab.evaluate(() => setTimeout(() => location.reload(), 0));
            // Asked again until the new page answers: a question put while the old one goes away fails.
            const painted = (old) => performance.timeOrigin !== old && performance.getEntriesByName("first-contentful-paint").length > 0;
            for (const start = Date.now(); !(await tab.evaluate(painted, before).catch(() => false));) {
                if (Date.now() - start > 30000)
                    throw new Error("timed out waiting for the reloaded app's first paint");
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
            return tab.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
        });
        return `${ms.toFixed(0)} ms`;
    } catch (error) {
        return `not measured (${error.message})`;
    } finally {
        await host.stop();
        await tab.close();
    }
}

async function main() {
    const size = fs.statSync(page).size;
    console.log(`page size: ${size} bytes (${(size / 1024).toFixed(0)} KiB; goal under 1 MiB)`);

    const big = path.join(scratch, "big.txt");
    fs.writeFileSync(big, prose(64 << 20));
    const nativeFile = best(() => {
        const start = process.hrtime.bigint();
        execFileSync(program, ["encode", "--file", big, "-o", path.join(scratch, "native.txt")]);
        return Number(process.hrtime.bigint() - start) / 1e6;
    });

    // The message codec, WebAssembly and native, on the same 16 Mi characters.
    const message = prose(16 << 20);
    const messageFile = path.join(scratch, "message.utf16");
    fs.writeFileSync(messageFile, Buffer.from(message, "utf16le"));
    const nativeOut = execFileSync(nativeMessage, [messageFile, String(runs)]).toString();
    const nativeMs = Number(nativeOut.match(/([\d.]+) ms/)[1]);
    row("encode a 16 Mi character message (core)", await wasmMessage(message), nativeMs, "ms", 3);

    for (const engine of engines.filter((e) => chosen.length === 0 || chosen.includes(e.name))) {
        console.log(`${engine.name}:`);
        if (engine.name === "webkit" && !process.env.DISPLAY) {
            console.log("  not measured: WebKitGTK needs an X display (run through tests/web/with-display.sh)");
            continue;
        }
        const messageMs = await measureEngine(engine, big, nativeFile);
        row("encode a 16 Mi character message (page)", messageMs, nativeMs, "ms", 3);
    }
}

// The best time of murmelot_encode_message_utf16_into over the message in the WebAssembly
// core's memory, without copying it in or out.
async function wasmMessage(message) {
    const core = await require(coreFile)({ wasmBinary: fs.readFileSync(coreFile.replace(/\.js$/, ".wasm")) });
    const units = message.length;
    const inAt = core._malloc(2 * units);
    const outAt = core._malloc(4 * units);
    const outLength = core._malloc(4);
    for (let i = 0; i < units; ++i)
        core.HEAPU16[(inAt >> 1) + i] = message.charCodeAt(i);
    return best(() => {
        const start = process.hrtime.bigint();
        if (core._murmelot_encode_message_utf16_into(inAt, units, outAt, 2 * units, outLength) !== 0)
            throw new Error("the WebAssembly core failed");
        return Number(process.hrtime.bigint() - start) / 1e6;
    });
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
