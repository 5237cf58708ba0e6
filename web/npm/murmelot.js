// The package's interface, in JavaScript's style, over the page's wrapper of the WebAssembly core
// (createCipher, web/cipher.js), which tools/assemble-npm.js puts before this with the core.
// The core is made ready here, once, by top-level await: every function is then synchronous,
// and an import that has finished is a cipher that works.
const cipher = await createCipher(createMurmelotCore, Uint8Array.from(atob(murmelotWasm), (c) => c.charCodeAt(0)));

function describe(value) {
    return value === null ? "null" : Array.isArray(value) ? "an array" : typeof value === "object" ? value.constructor?.name ?? "an object" : typeof value;
}

function text(value, name) {
    if (typeof value !== "string")
        throw new TypeError(`${name}() takes a string, not ${describe(value)}`);
    return value;
}

function bytes(value, name) {
    if (Object.prototype.toString.call(value) !== "[object Uint8Array]")
        throw new TypeError(`${name}() takes a Uint8Array, not ${describe(value)}`);
    return value;
}

function joined(parts) {
    const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
        all.set(part, at);
        at += part.length;
    }
    return all;
}

export function encodeMessage(message) {
    return cipher.message("encode", text(message, "encodeMessage"));
}

export function decodeMessage(message) {
    return cipher.message("decode", text(message, "decodeMessage"));
}

export function encodeText(value) {
    return cipher.text("encode", text(value, "encodeText"));
}

export function decodeText(value) {
    return cipher.text("decode", text(value, "decodeText"));
}

export function encodeFile(file) {
    return joined(cipher.file("encode", bytes(file, "encodeFile")).parts);
}

export function decodeFile(file) {
    return joined(cipher.file("decode", bytes(file, "decodeFile")).parts);
}

// A file's encoding depends on all its bytes, so a stream holds what comes in until its end and
// then gives the result in pieces.
function fileStream(direction, name) {
    let chunks = [];
    return new TransformStream({
        transform(chunk) {
            chunks.push(bytes(chunk, name));
        },
        flush(controller) {
            const file = chunks;
            chunks = [];
            for (const part of cipher.file(direction, file).parts)
                controller.enqueue(part);
        },
    });
}

export function encodeFileStream() {
    return fileStream("encode", "encodeFileStream");
}

export function decodeFileStream() {
    return fileStream("decode", "decodeFileStream");
}
