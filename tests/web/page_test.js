// The browser page in Debian's chromium, headless, driven by puppeteer-core as a person would:
// typing, Encode and Decode, Copy (the clipboard read back), a text file chosen and its download
// compared with the native command line's output, German and French from the browser's
// language, dark mode, a phone-sized viewport, 200% zoom, keyboard alone, and an axe-core audit.
// No request may leave the page. Screenshots of every state go to MURMELOT_WEB_SCREENSHOTS.
// Usage: node --test tests/web/page_test.js, with MURMELOT_WEB_PAGE (the built murmelot.html),
// MURMELOT_PROGRAM (the native program) and MURMELOT_WEB_SCREENSHOTS set.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");

const pageFile = path.resolve(process.env.MURMELOT_WEB_PAGE || "");
const program = process.env.MURMELOT_PROGRAM;
const shots = process.env.MURMELOT_WEB_SCREENSHOTS;
assert.ok(fs.existsSync(pageFile) && program && shots, "MURMELOT_WEB_PAGE, MURMELOT_PROGRAM and MURMELOT_WEB_SCREENSHOTS must be set");
fs.mkdirSync(shots, { recursive: true });
const pageUrl = pathToFileURL(pageFile).href;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-page-"));

let browser;
test.before(async () => {
    browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        // A browser of its own: no sandbox (tests run as root), no GPU, and nothing that talks
        // to the network by itself.
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", `--user-data-dir=${path.join(work, "profile")}`],
    });
});
test.after(async () => {
    await browser?.close();
    fs.rmSync(work, { recursive: true, force: true });
});

// A fresh tab on the page in a language and colour scheme, that records every request and
// every error. Requests other than the page's own file and its blobs fail the test.
async function openPage({ language = "en-US", dark = false, width = 1024, height = 900, scale = 1 } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warning")
            problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on("request", (request) => {
        const url = request.url();
        if (url !== pageUrl && !url.startsWith("blob:") && !url.startsWith("data:"))
            problems.push(`request: ${url}`);
    });
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: language });
    await page.setExtraHTTPHeaders({ "Accept-Language": language });
    await page.evaluateOnNewDocument((languages) => {
        Object.defineProperty(navigator, "languages", { get: () => languages });
        Object.defineProperty(navigator, "language", { get: () => languages[0] });
    }, [language]);
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: dark ? "dark" : "light" }]);
    await page.setViewport({ width, height, deviceScaleFactor: scale });
    await context.overridePermissions(pageUrl, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await page.goto(pageUrl);
    return { page, context, problems };
}

async function screenshot(page, name) {
    await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true });
}

function cli(args, input) {
    return execFileSync(program, args, { input, env: { ...process.env, LANG: "C.UTF-8" } }).toString("utf8");
}

// The control of a role and accessible name, as a screen reader finds it.
async function byName(page, role, name) {
    const control = await page.$(`aria/${name}[role="${role}"]`);
    assert.ok(control, `no ${role} named "${name}"`);
    return control;
}

async function resultAfter(page, button, previous) {
    await button.click();
    await page.waitForFunction((old) => document.querySelector("#result").value !== old, {}, previous);
    return page.$eval("#result", (e) => e.value);
}

test("a message is encoded, decoded, logged, announced and copied", async () => {
    const { page, context, problems } = await openPage();
    await screenshot(page, "01-start");
    const message = "Meet me at noon\nby the \"old\" mill";
    await (await byName(page, "textbox", "Message")).type(message);
    const encoded = await resultAfter(page, await byName(page, "button", "Encode"), "");
    assert.equal(encoded, cli(["encode"], message + "\n").replace(/\n$/, ""));
    await page.waitForFunction((text) => document.querySelector("[aria-live]").textContent === text, {}, encoded);
    await screenshot(page, "02-encoded");

    await (await byName(page, "button", "Copy")).click();
    await page.waitForFunction(() => document.querySelector("#copy-status").textContent !== "");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), encoded);
    await screenshot(page, "03-copied");

    const messageBox = await byName(page, "textbox", "Message");
    await messageBox.click();
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type(encoded);
    const decoded = await resultAfter(page, await byName(page, "button", "Decode"), encoded);
    assert.equal(decoded, message.toUpperCase());
    assert.equal(await (await byName(page, "textbox", "Result")).evaluate((e) => e.value), decoded);

    // Each run adds its plain and its encoded form to the log, as the desktop's log window does.
    const log = await page.evaluate(() => [...document.querySelectorAll("#decoded-log li, #encoded-log li")].map((li) => li.textContent));
    assert.deepEqual(log, [message, decoded, encoded, encoded]);
    await screenshot(page, "04-decoded-log");
    assert.deepEqual(problems, []);
    await context.close();
});

test("a chosen text file downloads as the command line writes it", async () => {
    const { page, context, problems } = await openPage();
    const downloads = path.join(work, "downloads");
    fs.mkdirSync(downloads, { recursive: true });
    const browserSession = await browser.target().createCDPSession();
    await browserSession.send("Browser.setDownloadBehavior",
                              { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
    const session = await page.createCDPSession();

    // UTF-16 LE with its mark, mixed line ends and a last line without one.
    const name = path.join(work, "letter.txt");
    const text = "\uFEFFDear \"friend\",\r\nmeet me\rat noon\nby the mill.\r\nÇa va? Größe";
    fs.writeFileSync(name, Buffer.from(text, "utf16le"));
    // A file input is a button to the accessibility tree, which puppeteer's name queries miss:
    // the tree must name the button of the file input.
    const input = await page.$("input[type=file]");
    const { result } = await session.send("Runtime.evaluate", { expression: "document.querySelector('input[type=file]')" });
    const { nodes } = await session.send("Accessibility.getPartialAXTree", { objectId: result.objectId, fetchRelatives: false });
    assert.deepEqual([nodes[0].role.value, nodes[0].name.value], ["button", "Text file"]);
    for (const direction of ["Encode", "Decode"]) {
        await input.uploadFile(name);
        await (await byName(page, "button", `${direction} file`)).click();
        const link = await page.waitForSelector("aria/Download", { visible: true });
        const saved = await link.evaluate((a) => a.download);
        await screenshot(page, `05-file-${direction.toLowerCase()}d`);
        await link.click();
        const file = path.join(downloads, saved);
        await waitFor(() => fs.existsSync(file) && !fs.existsSync(file + ".crdownload"));
        const expected = execFileSync(program, [direction.toLowerCase(), "--file", name]);
        assert.ok(fs.readFileSync(file).equals(expected), `${direction} file: ${saved}`);
    }
    assert.deepEqual(problems, []);
    await context.close();
});

async function waitFor(condition, timeoutMs = 20000) {
    const start = Date.now();
    while (!condition()) {
        assert.ok(Date.now() - start < timeoutMs, "timed out");
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

test("the page speaks the browser's language, and switches", async () => {
    for (const [language, encode, message, lang] of [["de-DE", "Kodieren", "Nachricht", "de"], ["fr-FR", "Encoder", "Message", "fr"]]) {
        const { page, context, problems } = await openPage({ language });
        assert.equal(await page.$eval("html", (e) => e.lang), lang);
        await byName(page, "button", encode);
        await (await byName(page, "textbox", message)).type("Hallo");
        await (await byName(page, "button", encode)).click();
        await page.waitForFunction(() => document.querySelector("#result").value !== "");
        await screenshot(page, `06-${lang}`);
        // Back to English with the switcher, by keyboard.
        await page.focus("#language");
        await page.select("#language", "en");
        assert.equal(await page.$eval("html", (e) => e.lang), "en");
        await byName(page, "button", "Encode");
        assert.deepEqual(problems, []);
        await context.close();
    }
});

test("dark mode, a phone's width and 200% zoom stay readable", async () => {
    // 200% zoom of a 1280 px wide window lays the page out in 640 CSS pixels, each two wide.
    for (const [name, options] of [["07-dark", { dark: true }], ["08-phone-360", { width: 360, height: 740, scale: 2 }],
        ["09-zoom-200", { width: 640, height: 900, scale: 2 }]]) {
        const { page, context, problems } = await openPage(options);
        await (await byName(page, "textbox", "Message")).type("Meet me at noon");
        await (await byName(page, "button", "Encode")).click();
        await page.waitForFunction(() => document.querySelector("#result").value !== "");
        const layout = await page.evaluate(() => ({
            scrollWidth: document.documentElement.scrollWidth,
            width: window.innerWidth,
            background: getComputedStyle(document.body).backgroundColor,
        }));
        // Nothing sticks out sideways.
        assert.ok(layout.scrollWidth <= layout.width, `${name}: ${layout.scrollWidth} > ${layout.width}`);
        if (options.dark)
            assert.equal(layout.background, "rgb(18, 18, 18)");
        await screenshot(page, name);
        assert.deepEqual(problems, []);
        await context.close();
    }
});

test("everything works from the keyboard alone", async () => {
    const { page, context, problems } = await openPage();
    // Tab from the start of the page to the message box, type, and Tab on to Encode.
    const focusedId = () => page.evaluate(() => document.activeElement.id);
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(), "language");
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(), "message");
    await page.keyboard.type("Meet me");
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(), "encode");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#result").value !== "");
    assert.equal(await page.$eval("#result", (e) => e.value), cli(["encode", "Meet me"]).trim());
    // Every control in reading order, the scrolling logs included.
    const order = [];
    for (let i = 0; i < 8; ++i) {
        await page.keyboard.press("Tab");
        order.push(await focusedId());
    }
    assert.deepEqual(order, ["decode", "result", "copy", "decoded-log", "encoded-log", "file", "encode-file", "decode-file"]);
    await screenshot(page, "10-keyboard");
    assert.deepEqual(problems, []);
    await context.close();
});

test("axe-core finds no accessibility violation, in light and dark, with results shown", async () => {
    const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
    for (const options of [{}, { dark: true }, { language: "de-DE" }]) {
        const { page, context } = await openPage(options);
        await (await page.$("#message")).type("Meet me at noon");
        await page.click("#encode");
        await page.waitForFunction(() => document.querySelector("#result").value !== "");
        // Injected through the DevTools protocol, which the page's policy does not govern.
        await page.evaluate(axe);
        const results = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
        const violations = results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        assert.deepEqual(violations, [], JSON.stringify(options));
        await context.close();
    }
});

test("the page is one file under 1 MiB whose policy refuses every request", async () => {
    assert.ok(fs.statSync(pageFile).size < 1024 * 1024, `${fs.statSync(pageFile).size} bytes`);
    const { page, context } = await openPage();
    // Whatever a script tries, the browser refuses before anything leaves the machine.
    const refused = await page.evaluate(async () => {
        const violations = [];
        document.addEventListener("securitypolicyviolation", (event) => violations.push(event.violatedDirective));
        const attempts = [
            () => fetch("https://example.invalid/"),
            () => fetch(location.href),
            () => new Promise((resolve, reject) => {
                const image = new Image();
                image.onload = resolve;
                image.onerror = reject;
                image.src = "https://example.invalid/pixel.png";
            }),
        ];
        let failed = 0;
        for (const attempt of attempts)
            await attempt().catch(() => ++failed);
        await new Promise((resolve) => setTimeout(resolve, 100));
        return { failed, violations };
    });
    assert.equal(refused.failed, 3);
    assert.deepEqual(refused.violations.sort(), ["connect-src", "connect-src", "img-src"]);
    await context.close();
});

test("a large file shows its progress while messages go on being coded", async () => {
    const { page, context, problems } = await openPage();
    const name = path.join(work, "large.txt");
    const line = 'The letter came on a grey morning. "Nobody reads the small print," said Quentin.\r\n';
    // Large enough that coding it takes the core longer than typing a message takes.
    fs.writeFileSync(name, line.repeat(Math.ceil((192 << 20) / line.length)));
    await (await page.$("input[type=file]")).uploadFile(name);
    await (await byName(page, "button", "Encode file")).click();
    await page.waitForSelector("#progress:not([hidden])");
    // The page answers, and a message is coded, while the file is.
    await (await byName(page, "textbox", "Message")).type("Meet me at noon");
    await (await byName(page, "button", "Encode")).click();
    await page.waitForFunction(() => document.querySelector("#result").value !== "");
    assert.equal(await page.$eval("#progress", (e) => e.hidden), false, "the file was done before the message");
    await screenshot(page, "11-file-progress");
    await page.waitForSelector("aria/Download", { visible: true, timeout: 120000 });
    assert.equal(await page.$eval("#progress", (e) => e.hidden), true);
    assert.deepEqual(problems, []);
    fs.rmSync(name);
    await context.close();
});
