// The cipher and the text-file rules of the desktop program's C++ core, compiled to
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
        text: { encode: core._murmelot_encode_text_utf16_into, decode: core._murmelot_decode_text_utf16_into },
    };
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

    // The C interface's code for memory that ran out.
    const NO_MEMORY = 2;
    function check(status) {
        if (status === NO_MEMORY)
            throw new RangeError("out of memory");
        if (status !== 0)
            throw new Error(`the cipher failed with status ${status}`);
    }

    // Runs a function of the C interface over code units in the core's memory.
    function run(fn, inAt, length, outAt, outSize) {
        check(fn(inAt, length, outAt, outSize, outLength));
        return core.HEAPU32[outLength >> 2];
    }

    // A text as the codec of `kind` codes it, every code unit as given.
    function code(kind, direction, text) {
        const units = text.length;
        return withMemory(2 * units, (inAt) => withMemory(4 * units, (outAt) => {
            const heap = core.HEAPU16;
            for (let i = 0; i < units; ++i)
                heap[(inAt >> 1) + i] = text.charCodeAt(i);
            const length = run(functions[kind][direction], inAt, units, outAt, 2 * units);
            // Taken unit by unit (in pieces, for the stack): a decoder would drop a leading
            // U+FEFF and replace unpaired surrogates, which the desktop program keeps.
            const result = core.HEAPU16.subarray(outAt >> 1, (outAt >> 1) + length);
            let coded = "";
            for (let at = 0; at < length; at += 0x8000)
                coded += String.fromCharCode.apply(null, result.subarray(at, at + 0x8000));
            return coded;
        }));
    }

    // A message as `murmelot encode|decode` codes it: a line break in any form is CR LF, as the
    // desktop program's main window holds it, and comes back as LF, as text boxes show it.
    function message(direction, text) {
        return code("message", direction, text.replace(/\r\n|\r|\n/g, "\r\n")).replace(/\r\n/g, "\n");
    }

    // A text as the text-file window codes it, line breaks and all as given.
    function text(direction, value) {
        return code("text", direction, value);
    }

    // A file goes through the core's file rules in pieces of this many bytes.
    const pieceBytes = 1 << 20;
    // The core's encodings, in the order of its MURMELOT_FILE_ constants.
    const encodings = ["utf-8", "windows-1252", "utf-16le", "utf-16be", "utf-32le", "utf-32be"];
    const FILE_RESTART = 5;

    // What `murmelot encode|decode --file` writes for a file of these bytes (a Uint8Array, or
    // an array of them that joined are the file): its text read in the file's encoding with
    // every line ending in CR LF, coded, and written back in that encoding with one more CR LF
    // (all of it the core's). Gives the encoding written and the bytes, in parts.
    // `progress(fraction)` hears how far the work is.
    function file(direction, bytes, progress = () => {}) {
        const chunks = Array.isArray(bytes) ? bytes : [bytes];
        const size = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
        const codeChunk = direction === "encode" ? core._murmelot_encode_file_chunk : core._murmelot_decode_file_chunk;
        const state = core._murmelot_file_state_new();
        if (!state)
            throw new RangeError("out of memory");
        try {
            return withMemory(pieceBytes, (input) => withMemory(4, (outAt) => {
                // Hands each piece of the file to `use(length, offset)`, copied to `input`.
                const eachPiece = (use) => {
                    let offset = 0;
                    for (const chunk of chunks) {
                        for (let at = 0; at < chunk.length; at += pieceBytes) {
                            const piece = chunk.subarray(at, at + pieceBytes);
                            core.HEAPU8.set(piece, input);
                            if (!use(piece.length, offset))
                                return false;
                            offset += piece.length;
                        }
                    }
                    return true;
                };
                eachPiece((length) => {
                    check(core._murmelot_file_scan(state, input, length));
                    return true;
                });
                progress(0.2);
                for (;;) {
                    const parts = [];
                    // The result of one call, taken out of the core's memory and released.
                    const take = (status) => {
                        if (status === FILE_RESTART)
                            return false;
                        check(status);
                        const at = core.HEAPU32[outAt >> 2];
                        parts.push(core.HEAPU8.slice(at, at + core.HEAPU32[outLength >> 2]));
                        core._free(at);
                        return true;
                    };
                    const whole = eachPiece((length, at) => {
                        progress(0.2 + 0.8 * (at + length) / Math.max(size, 1));
                        return take(codeChunk(state, input, length, outAt, outLength));
                    });
                    // Windows-1252 that cannot write the coded text: written again, in UTF-8.
                    const written = encodings[core._murmelot_file_state_encoding(state)];
                    if (whole && take(core._murmelot_file_state_finish(state, outAt, outLength)))
                        return { encoding: written, parts };
                }
            }));
        } finally {
            core._murmelot_file_state_free(state);
        }
    }

    return { message, text, file };
}

if (typeof module !== "undefined")
    module.exports = createCipher;
