// The browser page's cipher and text-file rules under Node.js: the WebAssembly core against the
// golden vectors, and messages and files against the native command line, byte for byte.
// Usage: node --test tests/web/cipher_test.js, with MURMELOT_WEB_CORE (the core's .js, its .wasm
// beside it) and MURMELOT_PROGRAM (the native program) set.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const { capitals, readGolden } = require("./golden.js");

const root = path.join(__dirname, "../..");
const createCipher = require(path.join(root, "web/cipher.js"));

const coreFile = process.env.MURMELOT_WEB_CORE;
const program = process.env.MURMELOT_PROGRAM;
assert.ok(coreFile && program, "MURMELOT_WEB_CORE and MURMELOT_PROGRAM must be set");
const cipherReady = createCipher(require(path.resolve(coreFile)), fs.readFileSync(coreFile.replace(/\.js$/, ".wasm")));

// A fixed seed, so a failure comes back on the next run.
function random(seed) {
    return () => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed / 2147483648;
    };
}
const rand = random(20);
const pick = (items) => items[Math.floor(rand() * items.length)];

// Characters that exercise the cipher and the files: letters of both cases, the reserved marks,
// line breaks of every kind, accented and non-Latin letters whose upper case differs, a
// character beyond the Basic Multilingual Plane, the byte-order mark and controls.
const pool = [
    ..."ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,;:!?'\"|^~-",
    "\r", "\n", "\r\n", "\n\r", "é", "ß", "ÿ", "µ", "ı", "ǆ", "Ω", "ω", "ж", "€", "\u{1F600}", "\uFEFF", "\t", "\0",
];

function randomText(length) {
    let text = "";
    while (text.length < length)
        text += pick(pool);
    return text;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-web-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));

function cli(args, input) {
    return execFileSync(program, args, { input, maxBuffer: 1 << 28, env: { ...process.env, LANG: "C.UTF-8" } });
}

// The golden vectors of tests/cipher/golden_test.cpp, read from it: every letter at every
// cycle position, both ways, in both codecs.
test("the WebAssembly core gives the golden vectors", async () => {
    const cipher = await cipherReady;
    const { rows, reserved, reservedText } = readGolden();
    assert.equal(rows.length, 3, "the three alphabet rows of the golden test");
    // The text codec as a file of UTF-16 LE gives it: the text, its lines closed, and one
    // more line break.
    const codeText = (direction, text) => {
        const { parts } = cipher.file(direction, Buffer.from("\uFEFF" + text, "utf16le"));
        return Buffer.concat(parts).toString("utf16le").slice(1).replace(/\r\n\r\n$/, "");
    };
    for (const [lead, message, text, decoded] of rows) {
        const plain = lead + capitals;
        for (const alphabet of [plain, lead + capitals.toLowerCase()]) {
            assert.equal(cipher.message("encode", alphabet), message.replace(/\r\n/g, "\n"));
            assert.equal(codeText("encode", alphabet), text);
        }
        assert.equal(cipher.message("decode", message), plain.replace(/\r\n/g, "\n"));
        assert.equal(codeText("decode", text), plain);
        assert.equal(codeText("decode", lead + capitals), decoded);
    }
    assert.equal(codeText("encode", reserved), reservedText[0]);
    assert.equal(codeText("decode", reserved), reservedText[1]);
});

test("messages code as the command line codes them", async () => {
    const cipher = await cipherReady;
    for (let n = 0; n < 40; ++n) {
        // Standard input loses one final line break and a leading byte-order mark, so a message
        // neither ends in the one nor starts with the other. NUL cannot stand in a command
        // line's message but can in standard input.
        const message = "x" + randomText(Math.floor(rand() * 200)).replace(/[\r\n]+$/, "") + "x";
        for (const direction of ["encode", "decode"]) {
            const expected = cli([direction], Buffer.from(message + "\n", "utf8")).toString("utf8");
            assert.equal(cipher.message(direction, message) + "\n", expected, JSON.stringify(message));
        }
    }
});

// The bytes of a text in one of the six encodings, as another program would write the file.
function fileBytes(text, encoding) {
    switch (encoding) {
    case "windows-1252":
        // Every byte value, which is rarely valid UTF-8.
        return Buffer.from(Array.from({ length: text.length }, () => Math.floor(rand() * 256)));
    case "utf-8":
        return Buffer.from(text, "utf8");
    case "utf-16le":
        return Buffer.from("\uFEFF" + text, "utf16le");
    case "utf-16be":
        return Buffer.from("\uFEFF" + text, "utf16le").swap16();
    default: {
        const codePoints = [0xfeff, ...[...text].map((c) => c.codePointAt(0))];
        const bytes = Buffer.alloc(4 * codePoints.length);
        codePoints.forEach((c, i) => (encoding === "utf-32le" ? bytes.writeUInt32LE(c, 4 * i) : bytes.writeUInt32BE(c, 4 * i)));
        return bytes;
    }
    }
}

test("files code as the command line codes them, in every encoding", async () => {
    const cipher = await cipherReady;
    const encodings = ["utf-8", "windows-1252", "utf-16le", "utf-16be", "utf-32le", "utf-32be"];
    const seen = new Set();
    let count = 0;
    for (const encoding of encodings) {
        for (let n = 0; n < 6; ++n) {
            // Short texts too: an empty file, a lone CR, a text shorter than a cycle.
            const length = [0, 1, 2, 5, 300, 4000][n];
            const bytes = fileBytes(randomText(length), encoding);
            const name = path.join(work, `file-${count++}.txt`);
            fs.writeFileSync(name, bytes);
            for (const direction of ["encode", "decode"]) {
                const expected = cli([direction, "--file", name]);
                const got = cipher.file(direction, bytes);
                seen.add(got.encoding);
                assert.ok(Buffer.concat(got.parts).equals(expected), `${direction} ${encoding} ${name}`);
            }
        }
    }
    // A UTF-16 mark before text that is not UTF-16, and one that starts UTF-32 LE alike.
    for (const bytes of [[0xff, 0xfe, 0x00, 0xd8, 0x41, 0x00], [0xff, 0xfe, 0x00, 0x00, 0x41, 0x00], [0xfe, 0xff, 0x00]]) {
        const name = path.join(work, `file-${count++}.txt`);
        fs.writeFileSync(name, Uint8Array.from(bytes));
        const got = cipher.file("encode", Uint8Array.from(bytes));
        assert.ok(Buffer.concat(got.parts).equals(cli(["encode", "--file", name])), name);
    }
    // Every encoding was read, and Windows-1252 text that decoding turned into one it cannot
    // write came back as UTF-8.
    for (const encoding of encodings)
        assert.ok(seen.has(encoding), encoding);
});

test("a Windows-1252 file whose decoded text it cannot write is saved as UTF-8", async () => {
    const cipher = await cipherReady;
    // µ (0xB5) upper-cases to the Greek capital Mu, which Windows-1252 has not.
    const bytes = Uint8Array.from([0x61, 0xb5, 0x0d, 0xff]);
    const got = cipher.file("decode", bytes);
    const name = path.join(work, "mu.txt");
    fs.writeFileSync(name, bytes);
    assert.equal(got.encoding, "utf-8");
    assert.ok(Buffer.concat(got.parts).equals(cli(["decode", "--file", name])));
});

// The page reads a file in pieces of 1 MiB: characters, surrogate pairs and CR LF across a
// piece's end come out as from the command line, which reads the file whole.
test("files larger than a piece code as the command line codes them", async () => {
    const cipher = await cipherReady;
    const edge = 1 << 20;
    const around = (text) => "a".repeat(edge - 2) + text + "b\r".repeat(1000);
    const cases = [
        ["CR LF across", Buffer.from(around("x\r\nyz"), "utf8")],
        ["lone CR at the end", Buffer.from("a".repeat(edge - 1) + "\rQ" + "c".repeat(edge), "utf8")],
        ["UTF-8 sequences across", Buffer.from(around("€\u{1F600}é"), "utf8")],
        ["Windows-1252 across", Buffer.concat([Buffer.from(around("\r"), "latin1"), Buffer.from([0xe9, 0x9a, 0x0d])])],
        ["UTF-16 pair across", Buffer.from("\uFEFF" + "a".repeat(edge / 2 - 2) + "\u{1F600}\r" + "q\r\n".repeat(500), "utf16le")],
        ["UTF-16 BE CR across", Buffer.from("\uFEFF" + "a".repeat(edge / 2 - 2) + "\r\r\n" + "q".repeat(edge), "utf16le").swap16()],
    ];
    for (const [what, bytes] of cases) {
        const name = path.join(work, "large.txt");
        fs.writeFileSync(name, bytes);
        for (const direction of ["encode", "decode"]) {
            const got = Buffer.concat(cipher.file(direction, bytes).parts);
            assert.ok(got.equals(cli([direction, "--file", name])), `${direction}: ${what}`);
        }
    }
});
