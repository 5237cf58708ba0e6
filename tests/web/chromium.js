// What the browser tests share: Debian's chromium started for a test file, and the problems of
// a tab gathered, so that a test can require that there were none.
"use strict";

const puppeteer = require("puppeteer-core");

// Debian's chromium, headless, with the profile folder given: no sandbox (tests run as root), no
// GPU, and nothing that talks to the network by itself.
function launchChromium(profile) {
    return puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`],
    });
}

// Page errors, console errors and warnings, and requests other than the page's own (for which
// `own(url)` says yes), its blobs and its data, as they happen in a tab.
function watchProblems(page, own) {
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warning")
            problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on("request", (request) => {
        const url = request.url();
        if (!own(url) && !url.startsWith("blob:") && !url.startsWith("data:"))
            problems.push(`request: ${url}`);
    });
    return problems;
}

module.exports = { launchChromium, watchProblems };
