// The npm package as its users get it: the packed .tgz installed offline into a folder of its own,
// then the golden vectors, random messages and files against the native command line, whole and
// streamed, its errors, its TypeScript declarations under tsc, the documented uses, and what the
// package holds.
// Usage: node --test tests/npm/package_test.mjs, with MURMELOT_NPM_PACKAGE (the .tgz) and
// MURMELOT_PROGRAM (the native program) set, after `npm ci` in tests/npm.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const tarball = process.env.MURMELOT_NPM_PACKAGE;
const program = process.env.MURMELOT_PROGRAM;
assert.ok(tarball && program, "MURMELOT_NPM_PACKAGE and MURMELOT_PROGRAM must be set");

const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-npm-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));
fs.writeFileSync(path.join(work, "package.json"), JSON.stringify({ name: "user", private: true, type: "module" }));
execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", path.resolve(tarball)],
    { cwd: work, stdio: ["ignore", "ignore", "inherit"] });
const installed = path.join(work, "node_modules/murmelot");
const murmelot = await import(path.join(installed, "index.js"));

function cli(args, input) {
    return execFileSync(program, args, { input, maxBuffer: 1 << 28, env: { ...process.env, LANG: "C.UTF-8" } });
}

// A fixed seed, so that a failure comes back on the next run.
let seed = 30;
function rand() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
}
const pool = [
    ..."ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,;:!?'\"|^~-",
    "\r", "\n", "\r\n", "é", "ß", "µ", "ı", "Ω", "ж", "€", "\u{1F600}", "\uFEFF", "\t", "\0",
];
const randomText = (length) => Array.from({ length }, () => pool[Math.floor(rand() * pool.length)]).join("");

test("the golden vectors", () => {
    // Every letter at every position of the cycle, after each lead, as the cipher's golden tests
    // fix them: [lead, encoded message, encoded text, decoded].
    const capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const rows = [
        ["", "VNWHAKLBHNOQBEBO^JGDPRFGFJV", "VNWHAKLBHNOQBEBO^GDPRFGFJV", "KHTSNXUDQYLJHBHIIUQOAACDNU"],
        ["1", "1LVRHMWJOPUZIYTUFIXMCGCSZI~S", "1LVRHMWJOPUZIYTUFIXMCGCSZI~", "1EOZRYVWILGFGSSPTLCXNOZCRMK"],
    ];
    for (const [lead, message, text, decoded] of rows) {
        for (const alphabet of [capitals, capitals.toLowerCase()]) {
            assert.equal(murmelot.encodeMessage(lead + alphabet), message);
            assert.equal(murmelot.encodeText(lead + alphabet), text);
            assert.equal(murmelot.decodeMessage(lead + alphabet), decoded);
        }
        assert.equal(murmelot.decodeMessage(message), lead + capitals);
        assert.equal(murmelot.decodeText(text), lead + capitals);
    }
    assert.equal(murmelot.encodeText('"""|||^^^~~~'), "||||||^^^~~~");
    assert.equal(murmelot.encodeText("A\r\nB"), "V\r\nT");
});

test("messages code as the command line codes them", () => {
    for (let n = 0; n < 30; ++n) {
        // Standard input loses one final line break and a leading byte-order mark.
        const message = "x" + randomText(Math.floor(rand() * 200)).replace(/[\r\n]+$/, "") + "x";
        for (const direction of ["encode", "decode"]) {
            const expected = cli([direction], Buffer.from(message + "\n")).toString("utf8");
            const code = direction === "encode" ? murmelot.encodeMessage : murmelot.decodeMessage;
            assert.equal(code(message) + "\n", expected, JSON.stringify(message));
        }
    }
});

async function streamed(stream, bytes, pieceSize) {
    const pieces = [];
    for (let at = 0; at < bytes.length; at += pieceSize)
        pieces.push(bytes.subarray(at, at + pieceSize));
    const parts = [];
    for await (const part of new Blob(pieces).stream().pipeThrough(stream).values())
        parts.push(part);
    return Buffer.concat(parts);
}

test("files code as the command line codes them, whole and streamed, in every encoding", async () => {
    const files = [];
    for (const length of [0, 1, 300, 5000]) {
        const text = randomText(length);
        files.push(Buffer.from(text, "utf8"), Buffer.from("\uFEFF" + text, "utf16le"),
            Buffer.from("\uFEFF" + text, "utf16le").swap16(),
            Buffer.from(Array.from({ length }, () => Math.floor(rand() * 256))));
    }
    // µ decodes to a capital Windows-1252 cannot write: the result comes in UTF-8.
    files.push(Buffer.from([0x61, 0xb5, 0x0d, 0xff]), Buffer.from([0xff, 0xfe, 0, 0, 0x41, 0, 0, 0]));
    for (const [n, bytes] of files.entries()) {
        const name = path.join(work, `file-${n}.txt`);
        fs.writeFileSync(name, bytes);
        for (const direction of ["encode", "decode"]) {
            const expected = cli([direction, "--file", name]);
            const whole = (direction === "encode" ? murmelot.encodeFile : murmelot.decodeFile)(new Uint8Array(bytes));
            assert.ok(whole instanceof Uint8Array);
            assert.ok(Buffer.from(whole).equals(expected), `${direction} ${name}`);
            const stream = direction === "encode" ? murmelot.encodeFileStream() : murmelot.decodeFileStream();
            assert.ok((await streamed(stream, bytes, 7)).equals(expected), `${direction} streamed ${name}`);
        }
    }
});

test("wrong arguments are TypeErrors that name the function", async () => {
    for (const [name, argument] of [["encodeMessage", 5], ["decodeText", null], ["encodeFile", "text"], ["decodeFile", [1, 2]]])
        assert.throws(() => murmelot[name](argument), { name: "TypeError", message: new RegExp(`^${name}\\(\\) takes`) });
    // A stream errors on a chunk that is not bytes, on both its sides.
    const stream = murmelot.encodeFileStream();
    const reading = stream.readable.getReader().read();
    const expected = { name: "TypeError", message: /^encodeFileStream\(\) takes a Uint8Array/ };
    await assert.rejects(stream.writable.getWriter().write("text"), expected);
    await assert.rejects(reading, expected);
});

test("the TypeScript declarations check a typed use, and refuse a wrong one", () => {
    const tsc = path.join(here, "node_modules/.bin/tsc");
    const options = ["--noEmit", "--strict", "--module", "nodenext", "--moduleResolution", "nodenext", "--target", "es2022",
        "--lib", "es2022,dom"];
    fs.writeFileSync(path.join(work, "use.ts"), `import { encodeMessage, decodeMessage, encodeText, decodeText, encodeFile, decodeFile, encodeFileStream } from "murmelot";
const message: string = decodeMessage(encodeMessage("Meet me at noon"));
const text: string = decodeText(encodeText(message));
const bytes: Uint8Array = decodeFile(encodeFile(new TextEncoder().encode(text)));
const stream: ReadableStream<Uint8Array> = new Blob([text]).stream().pipeThrough(encodeFileStream());
const size: number = bytes.length;
export { size, stream };
`);
    execFileSync(tsc, [...options, "use.ts"], { cwd: work });
    fs.writeFileSync(path.join(work, "wrong.ts"), `import { encodeFile } from "murmelot";\nencodeFile("not bytes");\n`);
    assert.throws(() => execFileSync(tsc, [...options, "wrong.ts"], { cwd: work, stdio: "pipe" }),
        (error) => /TS2345/.test(error.stdout.toString()));
});

test("the package holds the module, its declarations and its texts, and nothing else", () => {
    const listed = execFileSync("tar", ["-tzf", tarball]).toString().trim().split("\n").sort();
    assert.deepEqual(listed, ["package/LICENSE", "package/README.md", "package/index.d.ts", "package/index.js",
        "package/package.json"]);
    assert.ok(fs.statSync(tarball).size < 100 * 1024, `${fs.statSync(tarball).size} bytes`);
    const manifest = JSON.parse(fs.readFileSync(path.join(installed, "package.json"), "utf8"));
    assert.equal(manifest.name, "murmelot");
    assert.equal(manifest.version, "2.0.0");
    // It compiles no code from strings.
    const code = fs.readFileSync(path.join(installed, "index.js"), "utf8");
    for (const banned of [/\beval\s*\(/, /new Function\b/])
        assert.doesNotMatch(code, banned);
});

test("it loads and codes with every way of fetching taken away", () => {
    const script = `for (const name of ["fetch", "XMLHttpRequest", "WebSocket", "EventSource"])
        globalThis[name] = () => { throw new Error(name + " called"); };
    const { encodeMessage } = await import(${JSON.stringify(path.join(installed, "index.js"))});
    console.log(encodeMessage("Meet me at noon"));`;
    const output = execFileSync("node", ["--input-type=module", "-e", script], { cwd: work }).toString();
    assert.equal(output, cli(["encode", "Meet me at noon"]).toString());
});

test("it works in a worker thread", async () => {
    const { Worker } = await import("node:worker_threads");
    const worker = new Worker(`import("${path.join(installed, "index.js")}").then((m) => require("node:worker_threads").parentPort.postMessage(m.encodeMessage("Meet me at noon")));`, { eval: true });
    const [result] = await Promise.all([new Promise((resolve) => worker.once("message", resolve))]);
    await worker.terminate();
    assert.equal(result, cli(["encode", "Meet me at noon"]).toString().trim());
});

// The code block of docs/programs.md in JavaScript, as written there: the one numbered.
function documented(number) {
    const text = fs.readFileSync(path.join(here, "../../docs/programs.md"), "utf8");
    const blocks = [...text.matchAll(/^```js\n([\s\S]*?)^```$/gm)].map((match) => match[1]);
    assert.ok(blocks[number - 1], `docs/programs.md shows JavaScript use ${number}`);
    return blocks[number - 1];
}

test("the documented uses run as written", () => {
    fs.writeFileSync(path.join(work, "message.js"), documented(1));
    const message = 'Meet me at NOON, "Quay" 5\nand the quiz';
    assert.equal(execFileSync("node", ["message.js", message], { cwd: work }).toString(), cli(["encode", message]).toString());
    fs.writeFileSync(path.join(work, "file.js"), documented(2));
    const letter = path.join(work, "letter.txt");
    fs.writeFileSync(letter, Buffer.from('Caf\xe9 at noon\r\nby the quay\rand the "zoo"\n\x80', "latin1"));
    assert.ok(execFileSync("node", ["file.js", letter], { cwd: work }).equals(cli(["encode", "--file", letter])));
});
