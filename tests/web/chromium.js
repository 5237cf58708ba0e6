// What the browser tests share: Debian's chromium started for a test file, and the problems of
// a tab gathered, so that a test can require that there were none.
"use strict";

const fs = require("node:fs");
const puppeteer = require("puppeteer-core");

// Debian's chromium, headless, with the profile folder given: no sandbox (tests run as root), no
// GPU, and nothing that talks to the network by itself; `options` are puppeteer's further
// launch options.
function launchChromium(profile, options = {}) {
    return puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`],
        ...options,
    });
}

// Page errors, console errors and warnings, and requests other than the page's own (for which
// `own(url)` says yes), its blobs and its data, as they happen in a tab.
function watchProblems(page, own) {
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warn" || message.type() === "warning")
            problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on("request", (request) => {
        const url = request.url();
        if (!own(url) && !url.startsWith("blob:") && !url.startsWith("data:"))
            problems.push(`request: ${url}`);
    });
    return problems;
}

// axe-core's accessibility violations on the page as it is, each as its rule and where. axe is
// injected through the DevTools protocol, which the page's policy does not govern.
async function axeViolations(page) {
    await page.evaluate(fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8"));
    const results = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

module.exports = { axeViolations, launchChromium, watchProblems };
