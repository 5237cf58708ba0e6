// The golden vectors of tests/cipher/golden_test.cpp, read from it, for the tests of the
// browser front ends: every letter at every cycle position in both codecs.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

// A C++ string literal, u"..." or QStringLiteral("..."), and its value.
const literalPattern = String.raw`(?:QString\(\)|u"(?:[^"\\]|\\.)*"|QStringLiteral\("(?:[^"\\]|\\.)*"\))`;
const literal = (text) => JSON.parse(text.match(/"(?:[^"\\]|\\.)*"/)?.[0] ?? '""');

// { rows: [lead, message, text, decoded] for each alphabet row, reserved: the text of reserved
// characters, reservedText: [it encoded, it decoded] by the text codec }.
function readGolden() {
    const source = fs.readFileSync(path.join(__dirname, "../cipher/golden_test.cpp"), "utf8");
    const rows = [...source.matchAll(new RegExp(String.raw`\{\s*(${literalPattern}),\s*(${literalPattern}),\s*(${literalPattern}),\s*(${literalPattern})\s*\}`, "g"))]
        .map((match) => match.slice(1).map(literal));
    const reserved = literal(source.match(new RegExp(String.raw`reserved = (${literalPattern})`))[1]);
    const reservedText = ["encode", "decode"].map((direction) =>
        literal(source.match(new RegExp(String.raw`EXPECT_EQ\(${direction}Text\(reserved\), (${literalPattern})\)`))[1]));
    return { rows, reserved, reservedText };
}

module.exports = { capitals: "ABCDEFGHIJKLMNOPQRSTUVWXYZ", readGolden };
