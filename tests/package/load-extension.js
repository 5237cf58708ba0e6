// Loads the browser extension's copies from an unpacked webext-murmelot: Chromium's into Debian's
// chromium, where its window is opened from its button and encodes as the program does, and
// Firefox's into firefox-esr as a temporary add-on. Exits non-zero, saying why, when either fails.
// Usage: node tests/package/load-extension.js CHROMIUM_COPY FIREFOX_COPY PROGRAM
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const webTests = path.join(__dirname, "../web");
const puppeteer = require(path.join(webTests, "node_modules/puppeteer-core"));
const { launchChromium } = require(path.join(webTests, "chromium.js"));

const [chromiumCopy, firefoxCopy, program] = process.argv.slice(2);
if (!chromiumCopy || !firefoxCopy || !program) {
    console.error("usage: load-extension.js CHROMIUM_COPY FIREFOX_COPY PROGRAM");
    process.exit(2);
}
const message = "Meet me at noon";

async function chromium(work) {
    const browser = await launchChromium(path.join(work, "profile"), { pipe: true, enableExtensions: true });
    try {
        const id = await browser.installExtension(chromiumCopy);
        const extension = (await browser.extensions()).get(id);
        if (extension?.name !== "The Murmelot" || !extension.enabled)
            throw new Error(`chromium lists ${JSON.stringify(extension?.name)} for the copy`);
        const [tab] = await browser.pages();
        const opened = browser.waitForTarget((target) => target.url() === `chrome-extension://${id}/popup.html`);
        await tab.triggerExtensionAction(extension);
        const window = await (await opened).asPage();
        await window.type("#message", message);
        await window.click("#encode");
        await window.waitForFunction(() => document.getElementById("result").value !== "");
        const encoded = await window.evaluate(() => document.getElementById("result").value);
        const expected = execFileSync(program, ["encode", message]).toString().trim();
        if (encoded !== expected)
            throw new Error(`chromium's copy encodes "${message}" as "${encoded}", the program as "${expected}"`);
        console.log(`   chromium loaded ${chromiumCopy} and its window encodes as the program does`);
    } finally {
        await browser.close();
    }
}

async function firefox() {
    const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true });
    try {
        const id = await browser.installExtension(firefoxCopy);
        if (id !== path.basename(firefoxCopy))
            throw new Error(`firefox-esr loaded the copy as ${id}, not as the folder's name`);
        console.log(`   firefox-esr loaded ${firefoxCopy} as ${id}`);
    } finally {
        await browser.close();
    }
}

(async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "murmelot-load-extension-"));
    try {
        await chromium(work);
        await firefox();
    } finally {
        fs.rmSync(work, { recursive: true, force: true });
    }
})().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exit(1);
});
