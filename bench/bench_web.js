#!/usr/bin/env node
// The browser page beside the native program, measured side by side in one run:
//  - a 64 MiB text file encoded in the page (chosen, Encode file pressed, until Download shows)
//    and by `murmelot encode --file` (the process from start to end), goal within 3 times, with
//    the part of the page's time that is the browser's own (reading the file, storing a download);
//  - the message codec over 16 Mi characters: the same C function, murmelot_encode_message_utf16_into,
//    compiled to WebAssembly (under Node.js) and natively (bench_message_core), goal within 3 times;
//  - the page's first paint from a local file in headless chromium, goal under 300 ms;
//  - the page's size, goal under 1 MiB.
// Each time is the best of three runs. The files are made in a scratch folder and deleted.
// Usage: node bench/bench_web.js BUILD_DIR
//   BUILD_DIR  a build folder configured with -DMURMELOT_BUILD_WEB_PAGE=ON and
//              -DMURMELOT_BUILD_BENCHMARKS=ON (tools/test.sh web makes build/gcc so), holding the
//              program, murmelot.html, web/murmelot-core.js and bench/bench_message_core
// Needs the web tests' npm packages (cd tests/web && npm ci).
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const root = path.join(__dirname, "..");
const build = process.argv[2];
if (!build || !fs.existsSync(path.join(build, "murmelot.html"))) {
    console.error("usage: node bench/bench_web.js BUILD_DIR (a build folder holding murmelot.html)");
    process.exit(2);
}
const puppeteer = require(path.join(root, "tests/web/node_modules/puppeteer-core"));
const program = path.resolve(build, "murmelot");
const page = path.resolve(build, "murmelot.html");
const coreFile = path.resolve(build, "web/murmelot-core.js");
const nativeMessage = path.resolve(build, "bench/bench_message_core");
const runs = 3;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-bench-web-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));

// Prose in CR LF lines of about 100 characters, with capitals, quotes and punctuation.
function prose(bytes) {
    const line = 'The letter came on a grey morning. "Nobody reads the small print," said Quentin, folding it twice.\r\n';
    return line.repeat(Math.ceil(bytes / line.length)).slice(0, bytes);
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
    console.log(`${what.padEnd(40)} page ${page.toFixed(1).padStart(8)} ${unit}   native ${native.toFixed(1).padStart(8)} ${unit}` +
                `   ratio ${ratio.toFixed(2)} (goal <= ${goal})`);
}

async function main() {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", `--user-data-dir=${path.join(scratch, "profile")}`],
    });
    try {
        // The page's size and first paint.
        const size = fs.statSync(page).size;
        console.log(`page size: ${size} bytes (${(size / 1024).toFixed(0)} KiB; goal under 1 MiB)`);
        const firstPaint = await bestAsync(async () => {
            const tab = await browser.newPage();
            await tab.goto(pathToFileURL(page).href);
            await tab.waitForFunction(() => performance.getEntriesByName("first-contentful-paint").length > 0);
            const ms = await tab.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
            await tab.close();
            return ms;
        });
        console.log(`first contentful paint from a local file: ${firstPaint.toFixed(0)} ms (goal under 300 ms)`);

        // A 64 MiB file, in the page and on the command line.
        const big = path.join(scratch, "big.txt");
        fs.writeFileSync(big, prose(64 << 20));
        const nativeFile = best(() => {
            const start = process.hrtime.bigint();
            execFileSync(program, ["encode", "--file", big, "-o", path.join(scratch, "native.txt")]);
            return Number(process.hrtime.bigint() - start) / 1e6;
        });
        const tab = await browser.newPage();
        await tab.goto(pathToFileURL(page).href);
        const input = await tab.$("#file");
        await input.uploadFile(big);
        const pageFile = await bestAsync(async () => {
            // Hidden again before each run, so the wait sees this run's result.
            await tab.evaluate(() => (document.querySelector("#download").hidden = true));
            const start = Date.now();
            await tab.click("#encode-file");
            await tab.waitForSelector("#download:not([hidden])", { timeout: 120000 });
            return Date.now() - start;
        });
        // What any page pays before and after its own work: the browser reading the chosen file
        // into the page and storing a download of the same size.
        const browserFloor = await bestAsync(() => tab.evaluate(async () => {
            const start = performance.now();
            const bytes = await document.querySelector("#file").files[0].arrayBuffer();
            URL.revokeObjectURL(URL.createObjectURL(new Blob([bytes])));
            return performance.now() - start;
        }));
        await tab.close();
        row("encode a 64 MiB file", pageFile, nativeFile, "ms", 3);
        console.log(`  the browser alone reading such a file and storing a download of it: ${browserFloor.toFixed(0)} ms`);

        // The message codec, WebAssembly and native, on the same 16 Mi characters.
        const message = prose(16 << 20);
        const messageFile = path.join(scratch, "message.utf16");
        fs.writeFileSync(messageFile, Buffer.from(message, "utf16le"));
        const nativeOut = execFileSync(nativeMessage, [messageFile, String(runs)]).toString();
        const nativeMs = Number(nativeOut.match(/([\d.]+) ms/)[1]);
        const wasmMs = await wasmMessage(message);
        row("encode a 16 Mi character message", wasmMs, nativeMs, "ms", 3);
    } finally {
        await browser.close();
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
