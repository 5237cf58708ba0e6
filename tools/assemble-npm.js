#!/usr/bin/env node
// Packs the npm package `murmelot` from the WebAssembly core the page is built from: one ES
// module, index.js, holds the core's loader, its WebAssembly as base64 (so that nothing is
// fetched, in Node.js, a bundler, a page or a worker alike), the page's wrapper of the core
// (web/cipher.js) and the package's interface (web/npm/murmelot.js), beside its TypeScript
// declarations. `npm pack` writes OUTDIR/murmelot-VERSION.tgz.
// Usage: tools/assemble-npm.js CORE_JS CORE_WASM OUTDIR
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [coreFile, wasmFile, outDir] = process.argv.slice(2);
if (!coreFile || !wasmFile || !outDir) {
    console.error("usage: assemble-npm.js CORE_JS CORE_WASM OUTDIR");
    process.exit(2);
}
const root = path.join(__dirname, "..");
const source = (name) => path.join(root, name);
const read = (name) => fs.readFileSync(name, "utf8");

const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-npm-"));
try {
    const module = [
        "// The Murmelot's cipher for JavaScript; see index.d.ts. Built by tools/assemble-npm.js.",
        // The loader names its own folder under Node.js, which an ES module has no name for;
        // it reads nothing from there, as the WebAssembly is handed over.
        'const __dirname = "/";',
        read(coreFile),
        read(source("web/cipher.js")),
        `const murmelotWasm = "${fs.readFileSync(wasmFile).toString("base64")}";`,
        read(source("web/npm/murmelot.js")),
    ].join("\n");
    fs.writeFileSync(path.join(work, "index.js"), module);
    for (const name of ["package.json", "index.d.ts", "README.md"])
        fs.copyFileSync(source(`web/npm/${name}`), path.join(work, name));
    fs.copyFileSync(source("LICENSE"), path.join(work, "LICENSE"));
    fs.mkdirSync(outDir, { recursive: true });
    execFileSync("npm", ["pack", "--silent", "--pack-destination", path.resolve(outDir)],
        { cwd: work, stdio: ["ignore", "ignore", "inherit"] });
} finally {
    fs.rmSync(work, { recursive: true, force: true });
}
