// Text files as the desktop program reads and writes them, for the page's file worker and for
// Node.js. A file is read as UTF-32 or UTF-16 when it starts with that encoding's byte-order
// mark and the rest is valid in it (UTF-32 LE before UTF-16 LE, whose mark begins alike), else
// as UTF-8 when it is valid UTF-8, else as Windows-1252, which reads any bytes. A line ends at
// CR or CR LF (a lone LF belongs to its line); every line of the loaded text ends in CR LF, the
// text is transformed, and written back with one more CR LF in the encoding it was read in
// (Windows-1252 text that gained a character it cannot write is written as UTF-8).
"use strict";

const TextFile = (() => {
    const marks = {
        "utf-32le": [0xff, 0xfe, 0, 0],
        "utf-32be": [0, 0, 0xfe, 0xff],
        "utf-16le": [0xff, 0xfe],
        "utf-16be": [0xfe, 0xff],
        "utf-8": [],
        "windows-1252": [],
    };
    const unitBytes = { "utf-32le": 4, "utf-32be": 4, "utf-16le": 2, "utf-16be": 2, "utf-8": 1, "windows-1252": 1 };

    function startsWith(bytes, mark) {
        return bytes.length >= mark.length && mark.every((b, i) => bytes[i] === b);
    }

    function isHighSurrogate(u) {
        return u >= 0xd800 && u <= 0xdbff;
    }

    function isLowSurrogate(u) {
        return u >= 0xdc00 && u <= 0xdfff;
    }

    // The code units of UTF-16 or UTF-32 bytes (without mark) in either byte order, or null
    // when they are not valid in it.
    function wideUnits(bytes, encoding) {
        const size = unitBytes[encoding];
        const big = encoding.endsWith("be");
        if (bytes.length % size !== 0)
            return null;
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const count = bytes.length / size;
        if (size === 2) {
            const units = new Uint16Array(count);
            let lowDue = false;
            for (let i = 0; i < count; ++i) {
                const u = view.getUint16(2 * i, !big);
                if (isLowSurrogate(u) !== lowDue)
                    return null;
                lowDue = isHighSurrogate(u);
                units[i] = u;
            }
            return lowDue ? null : units;
        }
        const units = new Uint16Array(2 * count);
        let n = 0;
        for (let i = 0; i < count; ++i) {
            const c = view.getUint32(4 * i, !big);
            if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
                return null;
            if (c > 0xffff) {
                units[n++] = 0xd800 + ((c - 0x10000) >> 10);
                units[n++] = 0xdc00 + ((c - 0x10000) & 0x3ff);
            } else {
                units[n++] = c;
            }
        }
        return units.subarray(0, n);
    }

    // The code units of a string.
    function unitsOf(text) {
        const units = new Uint16Array(text.length);
        for (let i = 0; i < text.length; ++i)
            units[i] = text.charCodeAt(i);
        return units;
    }

    // Windows-1252 as the browser's decoder reads it: its five undefined bytes keep the Latin-1
    // control characters, so every byte value comes back. Writing uses the inverse.
    const windows1252 = new TextDecoder("windows-1252");
    const windows1252Bytes = (() => {
        const all = new Uint8Array(256).map((_, i) => i);
        const table = new Int16Array(0x10000).fill(-1);
        const chars = windows1252.decode(all);
        for (let byte = 0; byte < 256; ++byte)
            table[chars.charCodeAt(byte)] = byte;
        return table;
    })();

    // The encoding a file's bytes are read in, and the code units of its text (before the
    // line rule).
    function read(bytes) {
        for (const encoding of ["utf-32le", "utf-32be", "utf-16le", "utf-16be"]) {
            const mark = marks[encoding];
            if (!startsWith(bytes, mark))
                continue;
            const units = wideUnits(bytes.subarray(mark.length), encoding);
            if (units)
                return { encoding, units };
        }
        try {
            // A UTF-8 byte-order mark stays in the text, as the character U+FEFF.
            const text = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes);
            return { encoding: "utf-8", units: unitsOf(text) };
        } catch (e) {
            if (!(e instanceof TypeError))
                throw e;
            return { encoding: "windows-1252", units: unitsOf(windows1252.decode(bytes)) };
        }
    }

    // The line rule: every CR that no LF follows gains one, and a last line without a line
    // break gets CR LF.
    function breakLines(units) {
        const CR = 13;
        const LF = 10;
        let lone = 0;
        for (let i = 0; i < units.length; ++i)
            if (units[i] === CR && units[i + 1] !== LF)
                ++lone;
        const n = units.length;
        const closing = n > 0 && units[n - 1] !== CR && !(units[n - 1] === LF && units[n - 2] === CR);
        if (lone === 0 && !closing)
            return units;
        const out = new Uint16Array(n + lone + (closing ? 2 : 0));
        let w = 0;
        for (let i = 0; i < n; ++i) {
            const u = units[i];
            out[w++] = u;
            if (u === CR && units[i + 1] !== LF)
                out[w++] = LF;
        }
        if (closing) {
            out[w++] = CR;
            out[w++] = LF;
        }
        return out;
    }

    // The bytes of code units in an encoding, or null when it cannot write one of them.
    function write(units, encoding) {
        const mark = marks[encoding];
        if (encoding === "utf-8")
            // A leading U+FEFF is a character of the text here, not a mark to drop.
            return new TextEncoder().encode(new TextDecoder("utf-16le", { ignoreBOM: true }).decode(units));
        if (encoding === "windows-1252") {
            const out = new Uint8Array(units.length);
            for (let i = 0; i < units.length; ++i) {
                const byte = windows1252Bytes[units[i]];
                if (byte < 0)
                    return null;
                out[i] = byte;
            }
            return out;
        }
        const big = encoding.endsWith("be");
        if (unitBytes[encoding] === 2) {
            const out = new Uint8Array(mark.length + 2 * units.length);
            out.set(mark);
            const view = new DataView(out.buffer);
            for (let i = 0; i < units.length; ++i)
                view.setUint16(mark.length + 2 * i, units[i], !big);
            return out;
        }
        const out = new Uint8Array(mark.length + 4 * units.length);
        out.set(mark);
        const view = new DataView(out.buffer);
        let w = mark.length;
        for (let i = 0; i < units.length; ++i) {
            let c = units[i];
            if (isHighSurrogate(c))
                c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
            view.setUint32(w, c, !big);
            w += 4;
        }
        return out.subarray(0, w);
    }

    // What the desktop program saves after loading a file of these bytes and transforming its
    // text: `transform(units)` turns a piece of text, a whole number of cipher cycles long, into
    // its result in place; `progress(fraction)` hears how far the transformation is.
    function transformFile(bytes, transform, cycle, progress = () => {}) {
        const { encoding, units } = read(bytes);
        const text = breakLines(units);
        const piece = cycle * (1 << 18);
        for (let at = 0; at < text.length; at += piece) {
            transform(text.subarray(at, Math.min(at + piece, text.length)));
            progress(Math.min(at + piece, text.length) / text.length);
        }
        const saved = new Uint16Array(text.length + 2);
        saved.set(text);
        saved.set([13, 10], text.length);
        const written = write(saved, encoding);
        if (written)
            return { encoding, bytes: written };
        return { encoding: "utf-8", bytes: write(saved, "utf-8") };
    }

    return { read, breakLines, write, transformFile };
})();

if (typeof module !== "undefined")
    module.exports = TextFile;
