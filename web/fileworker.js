// The page's worker: messages and whole text files go through the cipher here, so the page
// stays responsive while a large file is read, coded and written.
"use strict";

const cipher = createCipher(createMurmelotCore, Uint8Array.from(atob(murmelotWasm), (c) => c.charCodeAt(0)));

// Reads a file piece by piece, telling how far it has come.
async function readFile(file, progress) {
    const bytes = new Uint8Array(file.size);
    let got = 0;
    const reader = file.stream().getReader();
    for (;;) {
        const { done, value } = await reader.read();
        if (done)
            break;
        if (got + value.length > bytes.length)
            throw new Error("the file changed while it was read");
        bytes.set(value, got);
        got += value.length;
        progress(got / Math.max(bytes.length, 1));
    }
    return bytes.subarray(0, got);
}

self.onmessage = async (event) => {
    const { id, kind, direction } = event.data;
    try {
        const codec = await cipher;
        if (kind === "message") {
            self.postMessage({ id, text: codec.message(direction, event.data.text) });
            return;
        }
        // Reading takes the first half of the bar, coding and writing the second.
        const progress = (fraction) => self.postMessage({ id, progress: fraction });
        const bytes = await readFile(event.data.file, (fraction) => progress(fraction / 2));
        const result = TextFile.transformFile(bytes, (units) => codec.text(direction, units), 3,
                                              (fraction) => progress(0.5 + fraction / 2));
        self.postMessage({ id, bytes: result.bytes, encoding: result.encoding }, [result.bytes.buffer]);
    } catch (error) {
        const memory = error instanceof RangeError;
        self.postMessage({ id, error: { memory, reason: String(error.message || error) } });
    }
};
