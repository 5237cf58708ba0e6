// The installable web app (tools/build-web.sh's OUTDIR/app) in Debian's chromium, headless,
// driven by puppeteer-core and served by a small HTTP server of the test's own on 127.0.0.1, as
// a static host serves it: the manifest as Chromium reads it and no installability error, the
// app opened and working with that server stopped, a new build replacing the old, text shared
// into it, the result shared out through a stand-in navigator.share, and a text file launched
// into it. Each test has a host (and so an origin, service worker and caches) of its own.
// Screenshots at a phone's width go to MURMELOT_WEB_SCREENSHOTS.
// Usage: node --test tests/web/app_test.js, with MURMELOT_WEB_APP (the built app folder),
// MURMELOT_WEB_PAGE (the single file built with it), MURMELOT_PROGRAM (the native program) and
// MURMELOT_WEB_SCREENSHOTS set.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const { axeViolations, launchChromium, watchProblems } = require("./chromium.js");
const { serve } = require("./server.js");

const appDir = path.resolve(process.env.MURMELOT_WEB_APP || "");
const singleFile = path.resolve(process.env.MURMELOT_WEB_PAGE || "");
const program = process.env.MURMELOT_PROGRAM;
const shots = process.env.MURMELOT_WEB_SCREENSHOTS;
assert.ok(fs.existsSync(path.join(appDir, "index.html")) && fs.existsSync(singleFile) && program && shots,
          "MURMELOT_WEB_APP, MURMELOT_WEB_PAGE, MURMELOT_PROGRAM and MURMELOT_WEB_SCREENSHOTS must be set");
fs.mkdirSync(shots, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-app-"));
const appFiles = fs.readdirSync(appDir);

let browser;
// Tabs open in the browser's own profile, not an incognito one, where Chromium installs no app.
test.before(async () => (browser = await launchChromium(path.join(work, "profile"))));
test.after(async () => {
    await browser?.close();
    fs.rmSync(work, { recursive: true, force: true });
});

// A tab on the app at an address of its host, recording every error and every request that
// leaves the host's origin. `prepare` runs in the page before its own scripts.
async function openApp(host, address = "/", { dark = false, width = 1024, height = 900, scale = 1, prepare, argument } = {}) {
    const page = await browser.newPage();
    const problems = watchProblems(page, (url) => url.startsWith(host.origin + "/"));
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: dark ? "dark" : "light" }]);
    await page.setViewport({ width, height, deviceScaleFactor: scale });
    if (prepare)
        await page.evaluateOnNewDocument(prepare, argument);
    await page.goto(host.origin + address);
    return { page, problems };
}

// Until the service worker has the app's files and answers the page's requests.
async function untilOffline(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
    });
}

function cli(args, input) {
    return execFileSync(program, args, { input, env: { ...process.env, LANG: "C.UTF-8" } }).toString("utf8");
}

// Codes a text with the Encode or Decode button and gives the Result box's text once the run
// is in the message log (a result may equal the one before).
async function code(page, direction, text) {
    const count = await page.$$eval("#encoded-log li", (items) => items.length);
    await page.$eval("#message", (box, value) => (box.value = value), text);
    await page.click(`#${direction}`);
    await page.waitForFunction((before) => document.querySelectorAll("#encoded-log li").length > before, {}, count);
    return page.$eval("#result", (e) => e.value);
}

async function screenshot(page, name) {
    await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true });
}

test("the app installs: Chromium reads its manifest without a complaint and finds no installability error", async () => {
    const host = await serve(appDir);
    const { page, problems } = await openApp(host);
    await untilOffline(page);
    const session = await page.createCDPSession();
    const { url, errors, data } = await session.send("Page.getAppManifest");
    assert.equal(url, `${host.origin}/manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, "The Murmelot");
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
    assert.deepEqual([manifest.start_url, manifest.scope, manifest.display], ["./", "./", "standalone"]);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual(manifest.share_target, { action: "./", method: "GET", enctype: "application/x-www-form-urlencoded",
        params: { title: "title", text: "text", url: "url" } });
    assert.deepEqual(manifest.file_handlers, [{ action: "./", accept: { "text/plain": [".txt"] } }]);
    assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);

    // Each icon is the size it claims; the maskable one keeps its art inside the middle circle
    // of 80 % that any mask leaves, and is opaque to its edges.
    assert.deepEqual(manifest.icons.map((icon) => [icon.sizes, icon.purpose]),
                     [["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"]]);
    for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(appDir, icon.src));
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    const maskable = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const canvas = document.createElement("canvas");
        [canvas.width, canvas.height] = [image.width, image.height];
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const { data } = context.getImageData(0, 0, image.width, image.height);
        const centre = image.width / 2;
        let outside = 0, inside = 0, transparent = 0;
        for (let y = 0; y < image.height; ++y) {
            for (let x = 0; x < image.width; ++x) {
                const at = 4 * (y * image.width + x);
                transparent += data[at + 3] < 255;
                if (Math.max(data[at], data[at + 1], data[at + 2]) > 48)
                    Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > 0.4 * image.width ? ++outside : ++inside;
            }
        }
        return { outside, inside, transparent };
    }, manifest.icons.find((icon) => icon.purpose === "maskable").src);
    assert.equal(maskable.outside, 0);
    assert.equal(maskable.transparent, 0);
    assert.ok(maskable.inside > 10000, `only ${maskable.inside} pixels of art`);

    // Under 1 MiB in all, and everything fetched was the app's own.
    const size = appFiles.reduce((sum, name) => sum + fs.statSync(path.join(appDir, name)).size, 0);
    assert.ok(size < 1024 * 1024, `${size} bytes`);
    for (const request of host.requests)
        assert.ok(appFiles.includes(request.slice(1)) || request === "/", request);
    assert.deepEqual(problems, []);
    await page.close();
    await host.stop();
});

test("the app is the single file's page, with only what an app needs added", () => {
    const single = fs.readFileSync(singleFile, "utf8");
    const app = fs.readFileSync(path.join(appDir, "index.html"), "utf8");
    const appHead = '<link rel="manifest" href="manifest.webmanifest">\n<link rel="apple-touch-icon" href="murmelot-192.png">\n';
    assert.ok(app.includes(appHead));
    const policyPattern = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
    assert.equal(app.replace(appHead, "").replace(policyPattern, ""), single.replace(policyPattern, ""));
    // The policy allows the app its own origin for its worker, icons and manifest, and nothing else.
    const policy = (html) => Object.fromEntries(html.match(policyPattern)[1].split("; ").map((d) => [d.split(" ")[0], d]));
    assert.deepEqual(policy(app), { ...policy(single), "worker-src": "worker-src blob: 'self'", "img-src": "img-src data: 'self'",
        "manifest-src": "manifest-src 'self'" });
});

test("the app's policy refuses requests to anywhere but its own origin", async () => {
    const host = await serve(appDir);
    const { page } = await openApp(host);
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    assert.match(policy, /(^|; )default-src 'none'(;|$)/);
    assert.doesNotMatch(policy, /https?:|\*|'unsafe-inline'|'unsafe-eval'/);
    const refused = await page.evaluate(async () => {
        const violations = [];
        document.addEventListener("securitypolicyviolation", (event) => violations.push(event.violatedDirective));
        const image = (src) => new Promise((resolve, reject) => Object.assign(new Image(), { onload: resolve, onerror: reject, src }));
        const attempts = [() => fetch("https://example.invalid/"), () => fetch(location.href), () => image("https://example.invalid/pixel.png")];
        let failed = 0;
        for (const attempt of attempts)
            await attempt().catch(() => ++failed);
        await new Promise((resolve) => setTimeout(resolve, 100));
        return { failed, violations };
    }).catch((error) => ({ error: error.message }));
    assert.deepEqual(refused, { failed: 3, violations: ["connect-src", "connect-src", "img-src"] });
    await page.close();
    await host.stop();
});

test("with its host stopped, the app opens from / and index.html, reloads, and codes messages", async () => {
    const host = await serve(appDir);
    const first = await openApp(host);
    await untilOffline(first.page);
    // What the app keeps is its own files, in one cache, and nothing else.
    const stored = await first.page.evaluate(async () => {
        const names = await caches.keys();
        const files = (await (await caches.open(names[0])).keys()).map((request) => new URL(request.url).pathname);
        return { names: names.length, files: files.sort(), local: localStorage.length, session: sessionStorage.length,
            databases: (await indexedDB.databases()).length, cookies: document.cookie };
    });
    assert.deepEqual(stored, { names: 1, files: ["/", ...appFiles.filter((name) => name !== "sw.js").map((name) => "/" + name)].sort(),
        local: 0, session: 0, databases: 0, cookies: "" });
    await host.stop();
    // Really gone: nothing listens on the port any more.
    await assert.rejects(new Promise((resolve, reject) => http.get(host.origin, resolve).on("error", reject)), { code: "ECONNREFUSED" });

    const message = 'Meet me at noon\nby the "old" mill';
    const expected = cli(["encode"], message + "\n").replace(/\n$/, "");
    const cases = [
        ["a reload", async () => {
            await first.page.reload();
            return first;
        }],
        // Headless chromium can neither install the app nor pretend to be its standalone
        // window; a window without the browser's bars at a phone's size is what it looks like.
        ["/ as the home screen opens it", () => openApp(host, "/", { width: 360, height: 740, scale: 2 }), "app-standalone-360"],
        ["index.html, in dark", () => openApp(host, "/index.html", { dark: true, width: 360, height: 740, scale: 2 }), "app-standalone-360-dark"],
    ];
    for (const [how, open, shot] of cases) {
        const { page, problems } = await open();
        assert.equal(await code(page, "encode", message), expected, how);
        assert.equal(await code(page, "decode", expected), message.toUpperCase(), how);
        if (shot)
            await screenshot(page, shot);
        assert.deepEqual(problems, [], how);
        await page.close();
    }
});

test("a new build takes over on a later visit and deletes the old build's cache", async () => {
    // The build before: this one with another version in its service worker.
    const older = path.join(work, "older");
    fs.mkdirSync(older);
    for (const name of appFiles)
        fs.copyFileSync(path.join(appDir, name), path.join(older, name));
    const worker = fs.readFileSync(path.join(appDir, "sw.js"), "utf8");
    const version = /"murmelot-" \+ "([0-9a-f]{16})"/;
    const newCache = "murmelot-" + worker.match(version)[1];
    fs.writeFileSync(path.join(older, "sw.js"), worker.replace(version, '"murmelot-" + "0000000000000000"'));

    const host = await serve(older);
    const { page, problems } = await openApp(host);
    await untilOffline(page);
    const cacheNames = () => page.evaluate(() => caches.keys());
    assert.deepEqual(await cacheNames(), ["murmelot-0000000000000000"]);
    assert.equal(await page.$eval("#app-status", (e) => e.textContent), "");

    host.folder = appDir;
    await page.reload();
    await page.waitForFunction(() => document.querySelector("#app-status").textContent !== "");
    assert.equal(await page.$eval("#app-status", (e) => e.textContent), "A new version of The Murmelot is ready: reload the page to use it.");
    await page.waitForFunction((name) => caches.keys().then((names) => names.join() === name), {}, newCache);
    await screenshot(page, "app-updated");
    assert.deepEqual(await axeViolations(page), []);
    assert.deepEqual(problems, []);
    await page.close();
    await host.stop();
});

test("shared text opens in the Message box, focused, decodes as the command line does, and never reaches the host", async () => {
    const host = await serve(appDir);
    const { page, problems } = await openApp(host, "/", { width: 360, height: 740, scale: 2 });
    await untilOffline(page);
    const encoded = cli(["encode"], 'Meet me at noon\nby the "old" mill, Größe & 100%\n').replace(/\n$/, "");
    // What a chat app sends, and what the Message box must then hold.
    const cases = [
        [{ title: "Note", text: encoded, url: "https://example.invalid/?a=1&b=2" }, encoded],
        [{ text: encoded }, encoded],
        [{ text: "" , title: "Note" }, ""],
        [{ url: "https://example.invalid/x" }, "https://example.invalid/x"],
    ];
    for (const [shared, expected] of cases) {
        await page.goto(`${host.origin}/?${new URLSearchParams(shared)}`);
        const state = await page.evaluate(() => ({ message: document.querySelector("#message").value, focused: document.activeElement.id,
            search: location.search }));
        assert.deepEqual(state, { message: expected, focused: "message", search: "" }, JSON.stringify(shared));
        if (shared.text) {
            assert.equal(await code(page, "decode", expected), cli(["decode"], expected + "\n").replace(/\n$/, ""));
            await screenshot(page, "app-shared-decoded-360");
        }
    }
    assert.deepEqual(host.requests.filter((request) => request.includes("?")), []);
    assert.deepEqual(problems, []);
    await page.close();
    await host.stop();
});

test("Share is offered only where the browser has a share sheet, and sends the result there", async () => {
    const host = await serve(appDir);
    // How the stand-in share sheet ends: as Chromium on Linux (none), sent, closed by the user,
    // and refused by the browser; and what the page then says.
    const cases = [
        ["none", null, ""],
        ["sent", "resolve", ""],
        ["closed", "AbortError", ""],
        ["refused", "NotAllowedError", "The browser did not let the page share the result: copy it instead."],
    ];
    for (const [name, outcome, status] of cases) {
        const { page, problems } = await openApp(host, "/", {
            argument: outcome,
            prepare: (outcome) => {
                delete Navigator.prototype.share;
                if (!outcome)
                    return;
                window.sharedData = [];
                Navigator.prototype.share = async (data) => {
                    window.sharedData.push(data);
                    if (outcome !== "resolve")
                        throw new DOMException("stand-in", outcome);
                };
            },
        });
        const result = await code(page, "encode", "Meet me at noon");
        const share = await page.$('aria/Share[role="button"]');
        assert.equal(share === null, outcome === null, name);
        if (share) {
            await page.focus("#copy");
            await page.keyboard.press("Tab");
            assert.equal(await page.evaluate(() => document.activeElement.id), "share", name);
            await page.keyboard.press("Enter");
            await page.waitForFunction(() => window.sharedData.length === 1);
            assert.deepEqual(await page.evaluate(() => window.sharedData), [{ text: result }], name);
            await new Promise((resolve) => setTimeout(resolve, 100));
            if (outcome === "resolve") {
                await screenshot(page, "app-share");
                assert.deepEqual(await axeViolations(page), []);
            }
        }
        assert.equal(await page.$eval("#copy-status", (e) => e.textContent), status, name);
        assert.deepEqual(problems, [], name);
        await page.close();
    }
    await host.stop();
});

test("a .txt file opened with the app is taken as chosen and downloads as the command line writes it", async () => {
    const host = await serve(appDir);
    // Stands in for the browser's launch queue, which hands the app the files the system opened
    // with it once the app is installed.
    const { page, problems } = await openApp(host, "/", {
        prepare: () => Object.defineProperty(window, "launchQueue", {
            value: { setConsumer: (consumer) => (window.launchConsumer = consumer) },
        }),
    });
    const downloads = path.join(work, "downloads");
    fs.mkdirSync(downloads, { recursive: true });
    const browserSession = await browser.target().createCDPSession();
    await browserSession.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

    const letter = path.join(work, "letter.txt");
    fs.writeFileSync(letter, Buffer.from("Dear \"friend\",\r\nmeet me\rat noon\nÇa va? Größe", "latin1"));
    await page.evaluate(async (name, base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        await window.launchConsumer({ files: [{ kind: "file", name, getFile: async () => new File([bytes], name, { type: "text/plain" }) }] });
    }, "letter.txt", fs.readFileSync(letter).toString("base64"));
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, [...document.querySelector("#file").files].map((f) => [f.name, f.size])]),
                     ["file", [["letter.txt", fs.statSync(letter).size]]]);

    await page.click("#decode-file");
    const link = await page.waitForSelector("#download:not([hidden])");
    const saved = await link.evaluate((a) => a.download);
    await link.click();
    const file = path.join(downloads, saved);
    for (const start = Date.now(); !fs.existsSync(file) || fs.existsSync(file + ".crdownload");) {
        assert.ok(Date.now() - start < 20000, `no download of ${saved}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(fs.readFileSync(file).equals(execFileSync(program, ["decode", "--file", letter])), saved);
    assert.deepEqual(problems, []);
    await page.close();
    await host.stop();
});
