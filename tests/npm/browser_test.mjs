// The npm package in a browser, as a page and a web worker load it straight from
// <script type="module">, served by a static host: Debian's chromium, under a
// Content-Security-Policy that allows no eval and no request beyond the page's own files.
// Usage: node --test tests/npm/browser_test.mjs, with MURMELOT_NPM_PACKAGE and MURMELOT_PROGRAM
// set, after `npm ci` in tests/web (whose browser helpers it uses).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import test from "node:test";

const require = createRequire(import.meta.url);
const { launchChromium, watchProblems } = require("../web/chromium.js");
const { serve } = require("../web/server.js");

const tarball = process.env.MURMELOT_NPM_PACKAGE;
const program = process.env.MURMELOT_PROGRAM;
assert.ok(tarball && program, "MURMELOT_NPM_PACKAGE and MURMELOT_PROGRAM must be set");
const cli = (args) => execFileSync(program, args, { env: { ...process.env, LANG: "C.UTF-8" } });

const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-npm-browser-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));
const site = path.join(work, "site");
fs.mkdirSync(site);
execFileSync("tar", ["-xzf", path.resolve(tarball), "-C", site, "--strip-components=1", "package/index.js"]);
const letter = 'Caf\u00e9 at noon\r\nby the quay\rand the "zoo"';
fs.writeFileSync(path.join(site, "index.html"), `<!DOCTYPE html>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'">
<title>use</title>
<script type="module" src="main.js"></script>
`);
fs.writeFileSync(path.join(site, "main.js"), `import { encodeMessage, encodeFileStream } from "./index.js";
const stream = new Blob([${JSON.stringify(letter)}]).stream().pipeThrough(encodeFileStream());
const file = new Uint8Array(await new Response(stream).arrayBuffer());
const worker = new Worker("worker.js", { type: "module" });
const fromWorker = await new Promise((resolve) => { worker.onmessage = (event) => resolve(event.data); });
window.results = { message: encodeMessage("Meet me at noon"), file: Array.from(file), fromWorker };
`);
fs.writeFileSync(path.join(site, "worker.js"), `import { encodeMessage } from "./index.js";
self.postMessage(encodeMessage("Meet me at noon"));
`);

test("a page and its worker code as the command line, with no eval and no request", async () => {
    const host = await serve(site);
    const browser = await launchChromium(path.join(work, "profile"));
    try {
        const page = await browser.newPage();
        const problems = watchProblems(page, (url) => url.startsWith(host.origin));
        await page.goto(`${host.origin}/index.html`);
        await page.waitForFunction(() => window.results, { timeout: 20000 });
        const results = await page.evaluate(() => window.results);
        const message = cli(["encode", "Meet me at noon"]).toString().trim();
        assert.equal(results.message, message);
        assert.equal(results.fromWorker, message);
        const name = path.join(work, "letter.txt");
        fs.writeFileSync(name, letter);
        assert.ok(Buffer.from(results.file).equals(cli(["encode", "--file", name])));
        assert.deepEqual(problems, []);
        // Nothing but the files of the page and the package (the worker loads the package again).
        assert.deepEqual([...new Set(host.requests)].sort(), ["/index.html", "/index.js", "/main.js", "/worker.js"]);
    } finally {
        await browser.close();
        await host.stop();
    }
});
