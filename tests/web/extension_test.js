// The browser extension (tools/build-web.sh's OUTDIR/extension): its two manifests, made from one
// template, against the permissions and the policy it may have, its archives against its
// folders, Mozilla's web-ext lint; then in Debian's chromium and firefox-esr (see extension.js):
// the window gives the golden vectors and codes as the command line does, works from the
// keyboard alone, and on a chat page of each editor it takes a selected message in and decodes
// it, inserts an encoded message at the field's caret, falls back to the clipboard where the
// field takes nothing, and opens from both menu items, while the page never sees the plain text. German and French, light and dark, axe-core, and
// screenshots (extension-*) in MURMELOT_WEB_SCREENSHOTS.
// Usage: node --test tests/web/extension_test.js, with MURMELOT_WEB_EXTENSION (the built
// extension folder), MURMELOT_PROGRAM (the native program) and MURMELOT_WEB_SCREENSHOTS set.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { describe, it, before, after, afterEach } = require("node:test");
const { axeViolations } = require("./chromium.js");
const { waitUntil } = require("./engines.js");
const { capitals, readGolden } = require("./golden.js");
const { chats, extensionEngines, focusField, wayTaken } = require("./extension.js");

const built = path.resolve(process.env.MURMELOT_WEB_EXTENSION || "");
const program = process.env.MURMELOT_PROGRAM;
const shots = process.env.MURMELOT_WEB_SCREENSHOTS;
assert.ok(fs.existsSync(path.join(built, "chromium/manifest.json")) && program && shots,
          "MURMELOT_WEB_EXTENSION, MURMELOT_PROGRAM and MURMELOT_WEB_SCREENSHOTS must be set");
fs.mkdirSync(shots, { recursive: true });
const folders = { chromium: path.join(built, "chromium"), firefox: path.join(built, "firefox") };
const readManifest = (browser) => JSON.parse(fs.readFileSync(path.join(folders[browser], "manifest.json"), "utf8"));

function cli(direction, text) {
    return execFileSync(program, [direction], { input: text + "\n", env: { ...process.env, LANG: "C.UTF-8" } })
        .toString("utf8").replace(/\n$/, "");
}

// Every file under a folder, by its path inside it.
function filesOf(folder, prefix = "") {
    return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => entry.isDirectory()
        ? filesOf(path.join(folder, entry.name), `${prefix}${entry.name}/`)
        : [`${prefix}${entry.name}`]).sort();
}

describe("the built extension", () => {
    it("has both manifests from one template, with only the permissions and the policy it may have", () => {
        const manifests = { chromium: readManifest("chromium"), firefox: readManifest("firefox") };
        for (const [browser, manifest] of Object.entries(manifests)) {
            assert.equal(manifest.manifest_version, 3, browser);
            assert.deepEqual([...manifest.permissions].sort(), ["activeTab", "contextMenus", "scripting"], browser);
            for (const key of ["host_permissions", "optional_permissions", "optional_host_permissions", "content_scripts",
                "externally_connectable", "web_accessible_resources"])
                assert.equal(manifest[key], undefined, `${browser}: ${key}`);
            assert.deepEqual(manifest.content_security_policy,
                { extension_pages: "script-src 'self' 'wasm-unsafe-eval'; object-src 'self'" }, browser);
            assert.equal(manifest.action.default_popup, "popup.html", browser);
            assert.ok(manifest.commands._execute_action.suggested_key.default, browser);
            assert.equal(manifest.version, "2.0", browser);
            for (const size of ["16", "32", "48", "128"]) {
                const png = fs.readFileSync(path.join(folders[browser], manifest.icons[size]));
                assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(size), Number(size)], `${browser} icon ${size}`);
            }
        }
        // Apart from what each browser wants of its own, the two are the same.
        const shared = (manifest, own) => Object.fromEntries(Object.entries(manifest).filter(([key]) => !own.includes(key)));
        assert.deepEqual(shared(manifests.chromium, ["background", "version_name", "minimum_chrome_version"]),
                         shared(manifests.firefox, ["background", "browser_specific_settings"]));
        assert.deepEqual(manifests.chromium.background, { service_worker: "background.js" });
        assert.equal(manifests.chromium.version_name, "2.00");
        assert.deepEqual(manifests.firefox.background, { scripts: ["background.js"] });
        const gecko = manifests.firefox.browser_specific_settings.gecko;
        assert.match(gecko.id, /^\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}$/);
        assert.equal(gecko.strict_min_version, "128.0");
        assert.deepEqual(gecko.data_collection_permissions, { required: ["none"] });
    });

    it("speaks English, German and French from the catalogues, and says it is not encryption", () => {
        for (const browser of Object.keys(folders)) {
            const messages = Object.fromEntries(["en", "de", "fr"].map((language) => [language,
                JSON.parse(fs.readFileSync(path.join(folders[browser], `_locales/${language}/messages.json`), "utf8"))]));
            assert.equal(messages.en.name.message, "The Murmelot");
            assert.equal(messages.en.decodeMenu.message, "Decode with The Murmelot");
            assert.equal(messages.en.encodeMenu.message, "Encode with The Murmelot…");
            assert.match(messages.en.description.message, /never sees the plain text.*not encryption/);
            assert.equal(messages.de.decodeMenu.message, "Mit The Murmelot dekodieren");
            assert.equal(messages.fr.decodeMenu.message, "Décoder avec The Murmelot");
            for (const [language, entries] of Object.entries(messages)) {
                assert.deepEqual(Object.keys(entries).sort(), ["decodeMenu", "description", "encodeMenu", "name"], language);
                // The stores take no longer description.
                assert.ok(entries.description.message.length <= 132, `${language}: ${entries.description.message}`);
            }
        }
    });

    it("runs no code it makes from text", () => {
        for (const browser of Object.keys(folders))
            for (const name of filesOf(folders[browser]).filter((file) => file.endsWith(".js")))
                assert.doesNotMatch(fs.readFileSync(path.join(folders[browser], name), "utf8"), /\beval\s*\(|new\s+Function\s*\(/, `${browser}/${name}`);
    });

    it("is packed for each store as its folder is, the manifest at the root", () => {
        for (const [browser, archive] of [["chromium", "murmelot-2.00-chromium.zip"], ["firefox", "murmelot-2.00-firefox.xpi"]]) {
            const file = path.join(built, archive);
            const listed = execFileSync("unzip", ["-Z1", file]).toString().trim().split("\n").sort();
            assert.deepEqual(listed, filesOf(folders[browser]), archive);
            for (const name of ["manifest.json", "popup.js", "murmelot-core.wasm"])
                assert.ok(execFileSync("unzip", ["-p", file, name], { maxBuffer: 1 << 24 }).equals(fs.readFileSync(path.join(folders[browser], name))),
                          `${archive}: ${name}`);
        }
    });

    // web-ext lints for Firefox, so it is given Firefox's copy; Chromium's is the same apart from
    // its background, which the manifest check above covers.
    it("passes web-ext lint without errors", () => {
        const webExt = path.join(__dirname, "node_modules/.bin/web-ext");
        const report = JSON.parse(execFileSync(webExt, ["lint", "--source-dir", folders.firefox, "--output", "json", "--no-config-discovery"],
            { env: { ...process.env, NO_UPDATE_NOTIFIER: "1" } }).toString());
        assert.deepEqual(report.errors, []);
        // The one warning: Firefox 128 to 139 (and Firefox for Android before 142) do not know
        // data_collection_permissions yet, and pass over it.
        for (const warning of report.warnings)
            assert.match(warning.description, /before version 14\d introduced support for "browser_specific_settings\.gecko\.data_collection_permissions"/, warning.code);
    });
});

// Messages the window must code as the command line does: quotes and signs, letters beyond
// ASCII, line breaks, and random ones.
function random(seed) {
    return () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
}
const next = random(29);
const pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz      \"'.,!?0123456789\nÄÖÜäöüßéèçœ";
const messages = [
    'Meet me at noon\nby the "old" mill', "Ça va? Größe, œuvre",
    ...Array.from({ length: 8 }, () => Array.from({ length: 1 + Math.floor(next() * 60) }, () => pool[Math.floor(next() * pool.length)]).join("")),
];
// The message inserted and read back in every chat: two lines, as editors keep them.
const chatMessage = "Meet me at noon\nby the old mill";

for (const engine of extensionEngines) {
    describe(engine.name, () => {
        const work = fs.mkdtempSync(path.join(os.tmpdir(), `murmelot-extension-${engine.name}-`));
        before(() => engine.start(work, folders[engine.name]));
        // A failed test leaves its tabs and windows open; they are closed before the next.
        afterEach(() => engine.closeAll());
        after(async () => {
            await engine.stop();
            fs.rmSync(work, { recursive: true, force: true });
        });
        const screenshot = (window, name) => window.screenshot({ path: path.join(shots, `extension-${engine.name}-${name}.png`) });
        const value = (window, id) => window.evaluate((i) => document.getElementById(i).value, id);
        async function press(window, name) {
            const button = await window.$(`aria/${name}[role="button"]`);
            assert.ok(button, `no button named ${name}`);
            await button.click();
        }
        async function setMessage(window, text) {
            await window.evaluate((t) => (document.getElementById("message").value = t), text);
        }
        // Presses a button and gives the Result it leaves, which may be the same as before.
        async function resultAfter(window, name) {
            await window.evaluate(() => (document.getElementById("result").value = "\u0000"));
            await press(window, name);
            await window.waitForFunction(() => document.getElementById("result").value !== "\u0000");
            return value(window, "result");
        }
        // Null once the window has closed, as it does when the field has taken the text, or the
        // notice it shows where it stays open.
        async function closedOrNotice(window) {
            return waitUntil(async () => {
                if (window.isClosed())
                    return { notice: null };
                const notice = await window.evaluate(() => document.getElementById("copy-status").textContent).catch(() => null);
                return notice === null ? { notice } : notice && { notice };
            }, "the window to close or say why not", 10000).then(({ notice }) => notice);
        }
        // Selects a message the chat received, as a person does, and so away from its field.
        async function selectReceived(chat, message) {
            await chat.evaluate((text) => {
                document.activeElement.blur();
                const range = document.createRange();
                range.selectNodeContents(receive(text));
                getSelection().removeAllRanges();
                getSelection().addRange(range);
            }, message);
        }
        // The page saw nothing of the plain text in any form, and did see the encoded text.
        async function assertNoLeak(chat, plain, encoded) {
            const seen = await chat.evaluate(() => record.everything());
            for (const form of [plain, plain.toUpperCase(), ...plain.split("\n"), ...plain.toUpperCase().split("\n")])
                assert.ok(!seen.includes(JSON.stringify(form).slice(1, -1)), `the page saw ${JSON.stringify(form)}`);
            assert.ok(seen.includes(JSON.stringify(encoded.split("\n")[0]).slice(1, -1)), "the page never saw the encoded text");
        }

        it("loads and opens its window without an error, its controls named as on the page", async () => {
            const chat = await engine.chat("textarea");
            const window = await engine.open(chat);
            for (const [role, name, id] of [["textbox", "Message", "message"], ["button", "Encode", "encode"],
                ["button", "Decode", "decode"], ["textbox", "Result", "result"], ["button", "Copy", "copy"], ["button", "Insert", "insert"]]) {
                const found = await window.$(`aria/${name}[role="${role}"]`);
                assert.ok(found, `${role} ${name}`);
                assert.equal(await found.evaluate((e) => e.id), id);
            }
            assert.equal(await window.evaluate(() => document.activeElement.id), "message");
            assert.deepEqual(await engine.menus(["decode", "encode", "no-such-item"]), ["decode", "encode"]);
            await screenshot(window, "01-start");
            assert.deepEqual([...window.problems, ...chat.problems], []);
            await window.close();
            await chat.close();
        });

        it("encodes and decodes as the command line does, and gives the golden vectors", async () => {
            const chat = await engine.chat("textarea");
            const window = await engine.open(chat);
            const { rows } = readGolden();
            assert.equal(rows.length, 3, "the three alphabet rows of the golden test");
            for (const [lead, message] of rows) {
                for (const alphabet of [lead + capitals, lead + capitals.toLowerCase()]) {
                    await setMessage(window, alphabet);
                    assert.equal(await resultAfter(window, "Encode"), message.replace(/\r\n/g, "\n"));
                }
                await setMessage(window, message);
                assert.equal(await resultAfter(window, "Decode"), (lead + capitals).replace(/\r\n/g, "\n"));
            }
            // One typed, as a person types it; the rest set.
            for (const message of messages) {
                await setMessage(window, message === messages[0] ? "" : message);
                if (message === messages[0])
                    await window.type("#message", message);
                const encoded = await resultAfter(window, "Encode");
                assert.equal(encoded, cli("encode", message), JSON.stringify(message));
                await setMessage(window, encoded);
                assert.equal(await resultAfter(window, "Decode"), cli("decode", encoded), JSON.stringify(encoded));
            }
            assert.deepEqual(window.problems, []);
            await window.close();
            await chat.close();
        });

        it("works from the keyboard alone, in the page's order: Message, Encode, Decode, Result, Copy, Insert", async () => {
            const chat = await engine.chat("textarea");
            const window = await engine.open(chat);
            await window.keyboard.type("Meet me");
            const order = [];
            for (let i = 0; i < 5; ++i) {
                await window.keyboard.press("Tab");
                order.push(await window.evaluate(() => document.activeElement.id));
            }
            assert.deepEqual(order, ["encode", "decode", "result", "copy", "insert"]);
            await window.keyboard.down("Shift");
            for (let i = 0; i < 4; ++i)
                await window.keyboard.press("Tab");
            await window.keyboard.up("Shift");
            assert.equal(await window.evaluate(() => document.activeElement.id), "encode");
            await window.keyboard.press("Enter");
            await window.waitForFunction(() => document.getElementById("result").value !== "");
            assert.equal(await value(window, "result"), cli("encode", "Meet me"));
            await window.close();
            await chat.close();
        });

        const ways = {};
        after(() => console.log(`${engine.name}: the way each chat's field took the text: ${JSON.stringify(ways)}`));
        for (const name of chats.filter((chat) => chat !== "refusing")) {
            it(`in a ${name} chat, inserts the encoded message and decodes a selected one, the page never seeing the plain text`, async () => {
                const chat = await engine.chat(name);
                const encoded = cli("encode", chatMessage);
                let window = await engine.open(chat);
                assert.equal(await window.evaluate(() => document.getElementById("insert").hidden), false);
                const seenBefore = await chat.evaluate(() => record.events.length);
                await window.type("#message", chatMessage);
                await press(window, "Insert");
                const stayed = await closedOrNotice(window);
                assert.equal(stayed, null, `the window stayed open: ${stayed}`);
                await chat.waitForFunction((text) => window.fixture.text() === text, { timeout: 5000 }, encoded).catch(() => {});
                const text = await chat.evaluate(() => window.fixture.text());
                assert.equal(cli("decode", text), chatMessage.toUpperCase(), `${name} holds ${JSON.stringify(text)}`);
                ways[name] = await wayTaken(chat, seenBefore);
                // The last way is there for a field that takes no other.
                if (name === "controlled")
                    assert.equal(ways[name], "value");

                // The same message as received, selected and decoded in the window.
                await selectReceived(chat, encoded);
                window = await engine.open(chat);
                assert.equal(await value(window, "message"), encoded);
                assert.equal(await resultAfter(window, "Decode"), chatMessage.toUpperCase());
                if (name === "lexical")
                    await screenshot(window, "02-decoded");
                await assertNoLeak(chat, chatMessage, encoded);
                assert.deepEqual([...window.problems, ...chat.problems], []);
                await window.close();
                await chat.close();
            });
        }

        it("puts the encoded message on the clipboard with a notice where the field takes nothing", async () => {
            const chat = await engine.chat("refusing");
            const window = await engine.open(chat);
            await window.type("#message", chatMessage);
            await press(window, "Insert");
            const notice = "The chat did not take the text, so it is on the clipboard: paste it with Ctrl+V.";
            await window.waitForFunction((text) => document.getElementById("copy-status").textContent === text, { timeout: 10000 }, notice);
            const encoded = cli("encode", chatMessage);
            assert.equal(await value(window, "result"), encoded);
            assert.equal(await chat.evaluate(() => window.fixture.text()), "");
            await screenshot(window, "03-clipboard");
            await chat.bringToFront();
            assert.equal(await chat.evaluate(() => navigator.clipboard.readText()), encoded);
            await assertNoLeak(chat, chatMessage, encoded);
            await chat.close();
        });

        it("opens from the menu: Decode with on a selection decodes it, Encode with inserts into that field", async () => {
            const chat = await engine.chat("contenteditable");
            const encoded = cli("encode", chatMessage);
            await selectReceived(chat, encoded);
            let window = await engine.open(chat, { command: "decode" });
            assert.equal(await value(window, "message"), encoded);
            assert.equal(await value(window, "result"), chatMessage.toUpperCase());
            // A decoded text never goes back into the page.
            assert.equal(await window.evaluate(() => document.getElementById("insert").hidden), true);
            await window.close();

            // A right click into the field puts the caret there.
            await focusField(chat);
            window = await engine.open(chat, { command: "encode" });
            assert.equal(await value(window, "message"), "");
            await window.type("#message", chatMessage);
            await press(window, "Insert");
            await chat.waitForFunction((text) => window.fixture.text() === text, { timeout: 5000 }, encoded);
            await assertNoLeak(chat, chatMessage, encoded);
            await chat.close();
        });

        it("speaks German and French, light and dark, without an accessibility violation", async () => {
            const chat = await engine.chat("textarea");
            let window = await engine.open(chat);
            for (const [language, insert] of [["en-US", "Insert"], ["de-DE", "Einfügen"], ["fr-FR", "Insérer"]]) {
                for (const dark of [false, true]) {
                    window = await engine.restyle(window, { language, dark });
                    assert.equal(await window.evaluate(() => document.getElementById("insert").textContent), insert);
                    await window.type("#message", chatMessage);
                    await window.click("#encode");
                    await window.waitForFunction(() => document.getElementById("result").value !== "");
                    assert.deepEqual(await axeViolations(window), [], `${language} ${dark ? "dark" : "light"}`);
                    await screenshot(window, `04-${language.slice(0, 2)}-${dark ? "dark" : "light"}`);
                }
            }
            await window.close();
            // Where the browser was started again for a language, the chat went with it.
            await chat.close().catch(() => {});
        });
    });
}
