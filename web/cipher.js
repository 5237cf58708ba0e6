// The cipher of the desktop program's C++ core and the page's text-file rules, compiled to
// WebAssembly, for the page's worker and for Node.js: createMurmelotCore() is the module
// emscripten builds from them, wasmBinary its WebAssembly.
"use strict";

async function createCipher(createMurmelotCore, wasmBinary) {
    const core = await createMurmelotCore({ wasmBinary });
    // The longest text handed to the text codec at once, in code units: whole cycles of three,
    // so that a text coded piece by piece gives the same as coded whole.
    const pieceUnits = 3 * (1 << 18);
    const piece = core._malloc(2 * pieceUnits);
    const outLength = core._malloc(4);
    if (!piece || !outLength)
        throw new RangeError("out of memory");
    const functions = {
        message: { encode: core._murmelot_encode_message_utf16_into, decode: core._murmelot_decode_message_utf16_into },
    };
    const encodings = ["utf-32le", "utf-32be", "utf-16le", "utf-16be", "utf-8", "windows-1252"];
    // Memory of the core's for `size` bytes, freed after `use(address)`; the core's views of its
    // memory must be read afresh after each allocation, which may grow it.
    function withMemory(size, use) {
        const at = core._malloc(Math.max(size, 1));
        if (!at)
            throw new RangeError("out of memory");
        try {
            return use(at);
        } finally {
            core._free(at);
        }
    }

    // Runs a function of the C interface over code units in the core's memory.
    function run(fn, inAt, length, outAt, outSize) {
        const status = fn(inAt, length, outAt, outSize, outLength);
        if (status !== 0)
            throw new Error(`the cipher failed with status ${status}`);
        return core.HEAPU32[outLength >> 2];
    }

    // A message as `murmelot encode|decode` codes it: a line break in any form is CR LF, as the
    // desktop program's main window holds it, and comes back as LF, as text boxes show it.
    function message(direction, text) {
        text = text.replace(/\r\n|\r|\n/g, "\r\n");
        const units = text.length;
        return withMemory(2 * units, (inAt) => withMemory(4 * units, (outAt) => {
            const heap = core.HEAPU16;
            for (let i = 0; i < units; ++i)
                heap[(inAt >> 1) + i] = text.charCodeAt(i);
            const length = run(functions.message[direction], inAt, units, outAt, 2 * units);
            // Taken unit by unit (in pieces, for the stack): a decoder would drop a leading
            // U+FEFF and replace unpaired surrogates, which the desktop program keeps.
            const result = core.HEAPU16.subarray(outAt >> 1, (outAt >> 1) + length);
            let coded = "";
            for (let at = 0; at < length; at += 0x8000)
                coded += String.fromCharCode.apply(null, result.subarray(at, at + 0x8000));
            return coded.replace(/\r\n/g, "\n");
        }));
    }

    // A file goes through in pieces of about this many bytes, each of whole characters and
    // none but the last ending in a CR (whose line end depends on what follows).
    const pieceBytes = 1 << 20;
    const CR = 13;
    const unitBytes = [4, 4, 2, 2, 1, 1];

    // The ends of the pieces of bytes in an encoding, from `start`.
    function pieceEnds(bytes, start, encoding) {
        const size = unitBytes[encoding];
        const little = encoding === 0 || encoding === 2;
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const unit = (at) => size === 1 ? bytes[at] : size === 2 ? view.getUint16(at, little) : view.getUint32(at, little);
        const ends = [];
        for (let at = start; at < bytes.length || ends.length === 0;) {
            let end = Math.min(at + pieceBytes, bytes.length);
            if (end < bytes.length) {
                end -= (end - at) % size;
                // Not inside a UTF-8 sequence, nor between the halves of a surrogate pair.
                if (encoding === 4)
                    for (let back = 0; back < 3 && (bytes[end] & 0xc0) === 0x80; ++back)
                        --end;
                if (size === 2 && unit(end - 2) >= 0xd800 && unit(end - 2) <= 0xdbff)
                    end -= 2;
                if (unit(end - size) === CR)
                    end -= size;
            }
            ends.push(end);
            at = end;
        }
        return ends;
    }

    // The encoding a file is read in, and where its text starts (after the mark).
    function detect(bytes, input) {
        const markAt = core._malloc(4);
        core.HEAPU8.set(bytes.subarray(0, 4), markAt);
        try {
            for (let encoding = 0; encoding < 5; ++encoding) {
                const mark = core._murmelot_file_mark(markAt, Math.min(bytes.length, 4), encoding);
                if (mark < 0)
                    continue;
                let at = mark;
                const valid = pieceEnds(bytes, mark, encoding).every((end) => {
                    core.HEAPU8.set(bytes.subarray(at, end), input);
                    const ok = core._murmelot_file_valid(input, end - at, encoding);
                    at = end;
                    return ok;
                });
                if (valid)
                    return { encoding, start: mark };
            }
            return { encoding: 5, start: 0 };
        } finally {
            core._free(markAt);
        }
    }

    // What `murmelot encode|decode --file` writes for a file of these bytes: its text read in
    // the file's encoding with every line ending in CR LF, coded, and written back in that
    // encoding with one more CR LF. Gives the encoding written and the bytes, in parts.
    // `progress(fraction)` hears how far the work is.
    function file(direction, bytes, progress = () => {}) {
        const codeChunk = direction === "encode" ? core._murmelot_encode_text_chunk_utf16
                                                 : core._murmelot_decode_text_chunk_utf16;
        return withMemory(pieceBytes + 4, (input) => withMemory(2 * (2 * pieceBytes + 2), (text) =>
            withMemory(2 * (2 * pieceBytes + 2), (coded) => withMemory(4 * (2 * pieceBytes + 2) + 4, (output) => {
                const { encoding, start } = detect(bytes, input);
                progress(0.2);
                const ends = pieceEnds(bytes, start, encoding);
                const pass = (writeEncoding) => {
                    const state = core._murmelot_text_state_new();
                    if (!state)
                        throw new RangeError("out of memory");
                    try {
                        const parts = [];
                        const put = (units, first) => {
                            const size = core._murmelot_file_write(units.at, units.length, writeEncoding, first, output) >>> 0;
                            if (size === 0xffffffff)
                                return false;
                            parts.push(core.HEAPU8.slice(output, output + size));
                            return true;
                        };
                        let at = start;
                        for (const [index, end] of ends.entries()) {
                            core.HEAPU8.set(bytes.subarray(at, end), input);
                            const length = core._murmelot_file_read(input, end - at, encoding, index === ends.length - 1, text) >>> 0;
                            if (codeChunk(state, text, length, coded) !== 0)
                                throw new Error("the cipher failed");
                            if (!put({ at: coded, length }, index === 0))
                                return null;
                            progress(0.2 + 0.8 * (end - start) / Math.max(bytes.length - start, 1));
                            at = end;
                        }
                        // The closing CR LF of a save.
                        core.HEAPU16.set([13, 10], text >> 1);
                        put({ at: text, length: 2 }, false);
                        return parts;
                    } finally {
                        core._murmelot_text_state_free(state);
                    }
                };
                let written = encoding;
                let parts = pass(encoding);
                // Windows-1252 text that gained a character it cannot write is saved as UTF-8.
                if (!parts && encodings[encoding] === "windows-1252")
                    parts = pass((written = encodings.indexOf("utf-8")));
                if (!parts)
                    throw new Error("the text holds a character that cannot be written to a file");
                return { encoding: encodings[written], parts };
            }))));
    }

    return { message, file };
}

if (typeof module !== "undefined")
    module.exports = createCipher;
