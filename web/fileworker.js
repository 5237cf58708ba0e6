// The page's worker: messages and whole text files go through the cipher here, so the page
// stays responsive while a large file is read, coded and written.
"use strict";

const cipher = createCipher(createMurmelotCore, Uint8Array.from(atob(murmelotWasm), (c) => c.charCodeAt(0)));

self.onmessage = async (event) => {
    const { id, kind, direction } = event.data;
    try {
        const codec = await cipher;
        if (kind === "message") {
            self.postMessage({ id, text: codec.message(direction, event.data.text) });
            return;
        }
        // A local file is read at once, in far less time than it takes to code.
        const bytes = new Uint8Array(await event.data.file.arrayBuffer());
        const result = codec.file(direction, bytes, (fraction) => self.postMessage({ id, progress: fraction }));
        self.postMessage({ id, file: new Blob(result.parts, { type: "text/plain" }), encoding: result.encoding });
    } catch (error) {
        const memory = error instanceof RangeError;
        self.postMessage({ id, error: { memory, reason: String(error.message || error) } });
    }
};
