// The cipher of the desktop program's C++ core, compiled to WebAssembly, for the page's worker
// and for Node.js: createMurmelotCore() is the module emscripten builds from the core and its C
// interface, wasmBinary its WebAssembly.
"use strict";

async function createCipher(createMurmelotCore, wasmBinary) {
    const core = await createMurmelotCore({ wasmBinary });
    // The longest text handed to the core at once, in code units: whole cycles of three, so
    // a text coded piece by piece gives the same as coded whole.
    const pieceUnits = 3 * (1 << 18);
    const input = core._malloc(2 * pieceUnits);
    // A message's encoding is at most twice as long as the message.
    const output = core._malloc(4 * pieceUnits);
    const outLength = core._malloc(4);
    if (!input || !output || !outLength)
        throw new RangeError("out of memory");
    const functions = {
        message: { encode: core._murmelot_encode_message_utf16_into, decode: core._murmelot_decode_message_utf16_into },
        text: { encode: core._murmelot_encode_text_utf16_into, decode: core._murmelot_decode_text_utf16_into },
    };

    // Runs a function of the C interface over code units in the core's memory, which must
    // be read afresh after each call: growing it replaces its views.
    function run(fn, inAt, length, outAt, outSize) {
        const status = fn(inAt, length, outAt, outSize, outLength);
        if (status !== 0)
            throw new Error(`the cipher failed with status ${status}`);
        const length16 = core.HEAPU32[outLength >> 2];
        return core.HEAPU16.subarray(outAt >> 1, (outAt >> 1) + length16);
    }

    // A message as `murmelot encode|decode` codes it: a line break in any form is CR LF, as the
    // desktop program's main window holds it, and comes back as LF, as text boxes show it.
    function message(direction, text) {
        text = text.replace(/\r\n|\r|\n/g, "\r\n");
        const units = text.length;
        const inAt = core._malloc(2 * units + 2);
        const outAt = core._malloc(4 * units + 2);
        try {
            if (!inAt || !outAt)
                throw new RangeError("out of memory");
            const heap = core.HEAPU16;
            for (let i = 0; i < units; ++i)
                heap[(inAt >> 1) + i] = text.charCodeAt(i);
            const result = run(functions.message[direction], inAt, units, outAt, 2 * units);
            // Taken unit by unit (in pieces, for the stack): a decoder would drop a leading
            // U+FEFF and replace unpaired surrogates, which the desktop program keeps.
            let coded = "";
            for (let at = 0; at < result.length; at += 0x8000)
                coded += String.fromCharCode.apply(null, result.subarray(at, at + 0x8000));
            return coded.replace(/\r\n/g, "\n");
        } finally {
            core._free(inAt);
            core._free(outAt);
        }
    }

    // Codes a text in place, piece by piece; its length must be a whole number of cycles
    // unless it is the text's last piece.
    function text(direction, units) {
        for (let at = 0; at < units.length; at += pieceUnits) {
            const piece = units.subarray(at, Math.min(at + pieceUnits, units.length));
            core.HEAPU16.set(piece, input >> 1);
            piece.set(run(functions.text[direction], input, piece.length, output, piece.length));
        }
    }

    return { message, text, pieceUnits };
}

if (typeof module !== "undefined")
    module.exports = createCipher;
