// The browser page opened from disk in each engine (Chromium, Firefox ESR, WebKitGTK; see
// engines.js), driven as a person would: the controls' accessible names, typing, Encode and
// Decode against the native command line, Copy (the clipboard read back), text files in every
// encoding chosen and their downloads compared with the command line's output, German and
// French from the browser's language, dark mode, a phone's width, 200% zoom, keyboard alone,
// an axe-core audit, and no request leaving the page. A check an engine cannot run is skipped
// under its name, with the reason. Screenshots of every state go to MURMELOT_WEB_SCREENSHOTS,
// named after the engine.
// Usage: node --test tests/web/page_test.js, with MURMELOT_WEB_PAGE (the built murmelot.html),
// MURMELOT_PROGRAM (the native program) and MURMELOT_WEB_SCREENSHOTS set, DISPLAY for WebKit,
// and MURMELOT_WEB_ENGINES (chromium,firefox,webkit by default) to choose engines.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { describe, it, before, after, afterEach } = require("node:test");
const { pathToFileURL } = require("node:url");
const { engines } = require("./engines");

const pageFile = path.resolve(process.env.MURMELOT_WEB_PAGE || "");
const program = process.env.MURMELOT_PROGRAM;
const shots = process.env.MURMELOT_WEB_SCREENSHOTS;
assert.ok(fs.existsSync(pageFile) && program && shots, "MURMELOT_WEB_PAGE, MURMELOT_PROGRAM and MURMELOT_WEB_SCREENSHOTS must be set");
fs.mkdirSync(shots, { recursive: true });
const pageUrl = pathToFileURL(pageFile).href;
const chosen = (process.env.MURMELOT_WEB_ENGINES || "chromium,firefox,webkit").split(",");

function cli(args, input) {
    return execFileSync(program, args, { input, env: { ...process.env, LANG: "C.UTF-8" } }).toString("utf8");
}

// A text with every kind of line end, a last line without one, quotes and letters beyond ASCII,
// as each encoding the page reads stores it (the Unicode ones with their byte-order mark and a
// character beyond the BMP).
const letter = 'Dear "friend",\r\nmeet me\rat noon\nby the mill.\r\nÇa va? Größe';
const unicodeLetter = letter + " \u{1F600}";
function swapped(buffer, size) {
    const out = Buffer.from(buffer);
    for (let i = 0; i < out.length; i += size)
        out.subarray(i, i + size).reverse();
    return out;
}
function utf32le(text) {
    return Buffer.concat([...text].map((c) => {
        const b = Buffer.alloc(4);
        b.writeUInt32LE(c.codePointAt(0));
        return b;
    }));
}
const encodedLetters = [
    ["utf-8", Buffer.from(unicodeLetter, "utf8")],
    ["utf-16le", Buffer.from("\uFEFF" + unicodeLetter, "utf16le")],
    ["utf-16be", swapped(Buffer.from("\uFEFF" + unicodeLetter, "utf16le"), 2)],
    ["utf-32le", utf32le("\uFEFF" + unicodeLetter)],
    ["utf-32be", swapped(utf32le("\uFEFF" + unicodeLetter), 4)],
    ["windows-1252", Buffer.from(letter, "latin1")],
    ["empty", Buffer.alloc(0)],
];

for (const engine of engines.filter((e) => chosen.includes(e.name))) {
    describe(engine.name, () => {
        const work = fs.mkdtempSync(path.join(os.tmpdir(), `murmelot-page-${engine.name}-`));
        before(() => engine.start(work));
        // A failed test leaves its tabs open; they are closed before the next.
        afterEach(() => engine.closeTabs());
        after(async () => {
            await engine.stop();
            fs.rmSync(work, { recursive: true, force: true });
        });

        // The tab's screenshot, named after the engine and the state.
        const screenshot = (tab, name) => tab.screenshot(path.join(shots, `${engine.name}-${name}.png`));
        // Skips a test under its name where the engine cannot run it; true when skipped.
        const cannot = (t, check) => {
            if (engine.cannot[check])
                t.skip(`${engine.name}: ${engine.cannot[check]}`);
            return Boolean(engine.cannot[check]);
        };
        async function resultAfter(tab, button, previous) {
            await tab.click(button);
            await tab.waitFor((old) => document.querySelector("#result").value !== old, previous);
            return tab.evaluate(() => document.querySelector("#result").value);
        }
        // Presses a file button and waits for the file to be done: ready to download, or the reason not.
        async function fileDone(tab, button) {
            await tab.click(button);
            await tab.waitFor(() => document.querySelector("#progress").hidden);
            const { ready, status } = await tab.evaluate(() => ({
                ready: !document.querySelector("#download").hidden,
                status: document.querySelector("#file-status").textContent,
            }));
            assert.ok(ready, status);
        }
        async function control(tab, role, name) {
            const selector = await tab.control(role, name);
            assert.ok(selector, `no ${role} named "${name}"`);
            return selector;
        }

        it("the controls have their accessible names", async () => {
            const tab = await engine.open(pageUrl);
            for (const [role, name, selector] of [["textbox", "Message", "#message"], ["button", "Encode", "#encode"],
                ["button", "Decode", "#decode"], ["textbox", "Result", "#result"], ["button", "Copy", "#copy"],
                ["button", "Encode file", "#encode-file"], ["button", "Decode file", "#decode-file"]])
                assert.equal(await tab.control(role, name), selector, `${role} "${name}"`);
            await tab.close();
        });

        it("the file input takes its name from its label", async () => {
            const tab = await engine.open(pageUrl);
            // A file input is a button to the accessibility tree, named by its label.
            assert.ok(await tab.hasName("#file", "button", engine.fileInputName("Text file")));
            await tab.close();
        });

        it("a message is encoded and decoded as the command line does, logged and announced", async () => {
            const tab = await engine.open(pageUrl);
            await screenshot(tab, "01-start");
            const message = 'Meet me at noon\nby the "old" mill';
            await tab.type(await control(tab, "textbox", "Message"), message);
            const encoded = await resultAfter(tab, await control(tab, "button", "Encode"), "");
            assert.equal(encoded, cli(["encode"], message + "\n").replace(/\n$/, ""));
            await tab.waitFor((text) => document.querySelector("[aria-live]").textContent === text, encoded);
            await screenshot(tab, "02-encoded");

            await tab.click("#message");
            // Control+A selects the message, where the engine's driver makes it a shortcut.
            if (engine.cannot.selectAllKey)
                await tab.evaluate(() => document.querySelector("#message").select());
            else
                await tab.press("a", { control: true });
            await tab.type("#message", encoded);
            const decoded = await resultAfter(tab, await control(tab, "button", "Decode"), encoded);
            assert.equal(decoded, message.toUpperCase());
            assert.equal(await tab.evaluate(() => document.querySelector("#result").value), decoded);
            // Each run adds its plain and its encoded form to the log, as the desktop's log window does.
            const log = await tab.evaluate(() => [...document.querySelectorAll("#decoded-log li, #encoded-log li")].map((li) => li.textContent));
            assert.deepEqual(log, [message, decoded, encoded, encoded]);
            await screenshot(tab, "04-decoded-log");
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("Copy puts the result on the clipboard", async (t) => {
            if (cannot(t, "clipboard"))
                return;
            const tab = await engine.open(pageUrl);
            await tab.type("#message", "Meet me at noon");
            const encoded = await resultAfter(tab, "#encode", "");
            await tab.click(await control(tab, "button", "Copy"));
            await tab.waitFor(() => document.querySelector("#copy-status").textContent !== "");
            assert.equal(await tab.readClipboard(), encoded);
            await screenshot(tab, "03-copied");
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("a text file in each encoding downloads encoded and decoded as the command line writes it", async () => {
            const tab = await engine.open(pageUrl);
            for (const [encoding, bytes] of encodedLetters) {
                const name = path.join(work, `letter-${encoding}.txt`);
                fs.writeFileSync(name, bytes);
                for (const direction of ["encode", "decode"]) {
                    await tab.uploadFile("#file", name);
                    await fileDone(tab, direction === "encode" ? "#encode-file" : "#decode-file");
                    const link = await control(tab, "link", "Download");
                    if (encoding === "utf-16le")
                        await screenshot(tab, `05-file-${direction}d`);
                    const { bytes: saved } = await tab.download(link);
                    const expected = execFileSync(program, [direction, "--file", name]);
                    assert.ok(saved.equals(expected), `${direction} ${encoding}: ${saved.toString("hex")} != ${expected.toString("hex")}`);
                }
            }
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("a file that can no longer be read is reported, and the next is coded", async (t) => {
            if (cannot(t, "lostFile"))
                return;
            const tab = await engine.open(pageUrl);
            const gone = path.join(work, "gone.txt");
            fs.writeFileSync(gone, "Meet me at noon\r\n");
            await tab.uploadFile("#file", gone);
            // Gone, and a folder in its place.
            fs.rmSync(gone);
            fs.mkdirSync(gone);
            await tab.click("#encode-file");
            await tab.waitFor(() => document.querySelector("#progress").hidden);
            const status = await tab.evaluate(() => document.querySelector("#file-status").textContent);
            assert.match(status, /^The file gone\.txt could not be read\.\n./);
            assert.equal(await tab.evaluate(() => document.querySelector("#download").hidden), true);
            const next = path.join(work, "next.txt");
            fs.writeFileSync(next, "Meet me at noon\r\n");
            await tab.uploadFile("#file", next);
            await fileDone(tab, "#encode-file");
            assert.ok((await tab.download("#download")).bytes.equals(execFileSync(program, ["encode", "--file", next])));
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("the page speaks the browser's language, and switches", async () => {
            for (const [language, encode, message, lang] of [["de-DE", "Kodieren", "Nachricht", "de"], ["fr-FR", "Encoder", "Message", "fr"]]) {
                const tab = await engine.open(pageUrl, { language });
                assert.equal(await tab.evaluate(() => document.documentElement.lang), lang);
                await tab.type(await control(tab, "textbox", message), "Hallo");
                await resultAfter(tab, await control(tab, "button", encode), "");
                await screenshot(tab, `06-${lang}`);
                await tab.select("#language", "en");
                assert.equal(await tab.evaluate(() => document.documentElement.lang), "en");
                await control(tab, "button", "Encode");
                // The help says plainly what the program is not.
                assert.match(await tab.evaluate(() => document.querySelector("#help").textContent), /it is not encryption/);
                assert.deepEqual(await tab.problems(), []);
                await tab.close();
            }
        });

        it("dark mode, a phone's width and 200% zoom stay readable", async (t) => {
            if (engine.cannot.deviceScale)
                t.diagnostic(`${engine.name}: ${engine.cannot.deviceScale}`);
            // 200% zoom of a 1280 px wide window lays the page out in 640 CSS pixels, each two wide.
            for (const [name, options] of [["07-dark", { dark: true }], ["08-phone-360", { width: 360, height: 740, scale: 2 }],
                ["09-zoom-200", { width: 640, height: 900, scale: 2 }]]) {
                const tab = await engine.open(pageUrl, options);
                await tab.type("#message", "Meet me at noon");
                await resultAfter(tab, "#encode", "");
                const layout = await tab.evaluate(() => ({
                    scrollWidth: document.documentElement.scrollWidth,
                    width: window.innerWidth,
                    background: getComputedStyle(document.body).backgroundColor,
                }));
                // Laid out at the width asked for, and nothing sticks out sideways.
                assert.equal(layout.width, options.width ?? 1024, name);
                assert.ok(layout.scrollWidth <= layout.width, `${name}: ${layout.scrollWidth} > ${layout.width}`);
                if (options.dark)
                    assert.equal(layout.background, "rgb(20, 4, 0)");
                await screenshot(tab, name);
                assert.deepEqual(await tab.problems(), []);
                await tab.close();
            }
        });

        it("everything works from the keyboard alone", async () => {
            const tab = await engine.open(pageUrl);
            // Tab from the start of the page to the message box, type, and Tab on to Encode.
            await tab.press("Tab");
            assert.equal(await tab.focusedId(), "language");
            await tab.press("Tab");
            assert.equal(await tab.focusedId(), "message");
            for (const key of "Meet me")
                await tab.press(key);
            await tab.press("Tab");
            assert.equal(await tab.focusedId(), "encode");
            await tab.press("Enter");
            await tab.waitFor(() => document.querySelector("#result").value !== "");
            assert.equal(await tab.evaluate(() => document.querySelector("#result").value), cli(["encode", "Meet me"]).trim());
            // Every control in reading order, the scrolling logs included.
            const order = [];
            for (let i = 0; i < 8; ++i) {
                await tab.press("Tab");
                order.push(await tab.focusedId());
            }
            assert.deepEqual(order, ["decode", "result", "copy", "decoded-log", "encoded-log", "file", "encode-file", "decode-file"]);
            await screenshot(tab, "10-keyboard");
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("axe-core finds no accessibility violation, in light and dark, with results shown", async () => {
            const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
            for (const options of [{}, { dark: true }, { language: "de-DE" }]) {
                const tab = await engine.open(pageUrl, options);
                await tab.type("#message", "Meet me at noon");
                await resultAfter(tab, "#encode", "");
                await tab.inject(axe);
                const violations = await tab.evaluate(async () => (await axe.run(document, { resultTypes: ["violations"] }))
                    .violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
                assert.deepEqual(violations, [], JSON.stringify(options));
                await tab.close();
            }
        });

        // What a script's attempts gave: how many failed, and the directives the policy cited.
        const attempt = (tab, kinds) => tab.evaluate(async (kinds) => {
            const violations = [];
            document.addEventListener("securitypolicyviolation", (event) => violations.push(event.violatedDirective));
            const attempts = {
                fetch: () => fetch("https://example.invalid/"),
                image: () => new Promise((resolve, reject) => {
                    const image = new Image();
                    image.onload = resolve;
                    image.onerror = reject;
                    image.src = "https://example.invalid/pixel.png";
                }),
                ownFile: () => fetch(location.href),
            };
            let failed = 0;
            for (const kind of kinds)
                await attempts[kind]().catch(() => ++failed);
            await new Promise((resolve) => setTimeout(resolve, 100));
            return { failed, violations: violations.sort() };
        }, kinds);

        it("the page is one file under 1 MiB whose policy refuses every request", async () => {
            assert.ok(fs.statSync(pageFile).size < 1024 * 1024, `${fs.statSync(pageFile).size} bytes`);
            const tab = await engine.open(pageUrl);
            // Whatever a script tries, the browser refuses before anything leaves the machine.
            assert.deepEqual(await attempt(tab, ["fetch", "image"]), { failed: 2, violations: ["connect-src", "img-src"] });
            await tab.close();
        });

        it("the policy refuses the page even its own file", async (t) => {
            if (cannot(t, "ownFileRefused"))
                return;
            const tab = await engine.open(pageUrl);
            assert.deepEqual(await attempt(tab, ["ownFile"]), { failed: 1, violations: ["connect-src"] });
            await tab.close();
        });

        it("no request leaves the page while it is used, as the browser sees its requests", async (t) => {
            if (cannot(t, "requestLog"))
                return;
            const tab = await engine.open(pageUrl);
            await tab.type("#message", "Meet me at noon");
            await resultAfter(tab, "#encode", "");
            await tab.uploadFile("#file", path.join(__filename));
            await fileDone(tab, "#encode-file");
            assert.deepEqual(await tab.problems(), []);
            await tab.close();
        });

        it("a large file shows its progress while messages go on being coded", async () => {
            const tab = await engine.open(pageUrl);
            const name = path.join(work, "large.txt");
            const line = 'The letter came on a grey morning. "Nobody reads the small print," said Quentin.\r\n';
            // Large enough that coding it takes the core longer than typing a message takes.
            fs.writeFileSync(name, line.repeat(Math.ceil((192 << 20) / line.length)));
            await tab.uploadFile("#file", name);
            await tab.click("#encode-file");
            await tab.waitFor(() => !document.querySelector("#progress").hidden);
            // The page answers, and a message is coded, while the file is.
            await tab.type("#message", "Meet me at noon");
            await resultAfter(tab, "#encode", "");
            assert.equal(await tab.evaluate(() => document.querySelector("#progress").hidden), false, "the file was done before the message");
            await screenshot(tab, "11-file-progress");
            await tab.waitFor(() => !document.querySelector("#download").hidden);
            assert.equal(await tab.evaluate(() => document.querySelector("#progress").hidden), true);
            assert.deepEqual(await tab.problems(), []);
            fs.rmSync(name);
            await tab.close();
        });
    });
}
