// The page's worker: messages and whole text files go through the cipher here, so the page
// stays responsive while a large file is coded and written.
"use strict";

const cipher = createCipher(createMurmelotCore, Uint8Array.from(atob(murmelotWasm), (c) => c.charCodeAt(0)));

// The files being handed over, by request id: where their bytes go and how many have come.
const arriving = new Map();

function fail(id, error) {
    const memory = error instanceof RangeError;
    self.postMessage({ id, error: { memory, reason: String(error.message || error) } });
}

async function codeFile(id, { direction, bytes }) {
    const codec = await cipher;
    const result = codec.file(direction, bytes, (fraction) => self.postMessage({ id, progress: fraction }));
    self.postMessage({ id, file: new Blob(result.parts, { type: "text/plain" }), encoding: result.encoding });
}

// A file comes as its size and then its bytes in pieces, read by the page: a worker started from
// a blob: URL cannot read a File itself in every browser (WebKit refuses on a page opened from
// disk). Each piece is acknowledged, so the page sends the next only once this one is stored.
function receive(data) {
    const { id } = data;
    if (data.size !== undefined) {
        arriving.set(id, { direction: data.direction, bytes: new Uint8Array(data.size), filled: 0 });
    } else if (data.cancel) {
        arriving.delete(id);
        return;
    } else {
        const file = arriving.get(id);
        if (!file)
            return;
        file.bytes.set(new Uint8Array(data.piece), file.filled);
        file.filled += data.piece.byteLength;
        self.postMessage({ id, taken: file.filled });
    }
    const file = arriving.get(id);
    if (file.filled === file.bytes.length) {
        arriving.delete(id);
        return codeFile(id, file);
    }
}

self.onmessage = async (event) => {
    const { id, kind, direction } = event.data;
    try {
        if (kind === "message") {
            const codec = await cipher;
            self.postMessage({ id, text: codec.message(direction, event.data.text) });
            return;
        }
        await receive(event.data);
    } catch (error) {
        arriving.delete(id);
        fail(id, error);
    }
};
