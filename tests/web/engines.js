// The three browser engines the page is tested in, behind one small interface, so that each check
// is written once: Chromium and Firefox ESR driven by puppeteer-core (over the DevTools protocol
// and over WebDriver BiDi), and WebKitGTK through its WebDriver server on an X display.
// Debian's browsers only; nothing is downloaded.
//
// An engine opens tabs on a page URL with options { language, dark, width, height, scale }. A
// tab offers: evaluate(fn, ...args), inject(script text), waitFor(fn, ...args), control(role,
// name) (the selector of the control a screen reader finds by that role and name),
// accessible(selector) ({ role, name }, or null where the engine cannot tell), hasName(selector,
// role, name), click, type,
// press(key, { control }), uploadFile, download(selector) ({ bytes, savedAt }: the file the link
// saves, and when it was whole), readClipboard(), screenshot(file), select(selector, value),
// focusedId(), problems() (errors, and requests that left the page) and close().
// `engine.cannot[check]` is the reason an engine cannot run a check, for the test to skip it by
// name; `engine.fileInputName(label)` is the name the engine gives a file input of that label.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { launchChromium, watchProblems } = require("./chromium.js");
const { Session } = require("./webdriver");

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function waitUntil(condition, what, timeoutMs = 120000) {
    const start = Date.now();
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() - start > timeoutMs)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// A file saved into `folder` under `name`, once the browser has finished writing it: each writes
// a partial file of its own name and then renames it, and WebKit makes an empty file of the
// final name before it starts, so the file must be there, alone, and unchanged for 200 ms.
async function savedFile(folder, name) {
    const file = path.join(folder, name);
    const partial = [".crdownload", ".part", ".wkdownload"].map((suffix) => file + suffix);
    const state = () => fs.existsSync(file) && !partial.some((p) => fs.existsSync(p)) && fs.statSync(file).size;
    let last;
    let savedAt;
    await waitUntil(() => {
        const now = state();
        if (now !== last)
            [last, savedAt] = [now, Date.now()];
        return now !== false && Date.now() - savedAt >= 200;
    }, `the download ${name}`);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { bytes, savedAt };
}

// What the page does that a test must hear of, recorded in the page itself: errors, and any
// resource fetched. Engines that report these themselves add to it.
function watchPage() {
    window.murmelotProblems = [];
    window.addEventListener("error", (event) => window.murmelotProblems.push(`page error: ${event.message}`));
    window.addEventListener("unhandledrejection", (event) => window.murmelotProblems.push(`unhandled rejection: ${event.reason}`));
}

function pageProblems() {
    return [...window.murmelotProblems, ...performance.getEntriesByType("resource").map((entry) => `request: ${entry.name}`)];
}

// The tabs an engine has open, so that those a failed test left are closed.
class Engine {
    tabs = new Set();

    track(tab) {
        this.tabs.add(tab);
        const close = tab.close.bind(tab);
        tab.close = () => {
            this.tabs.delete(tab);
            return close();
        };
        return tab;
    }

    async closeTabs() {
        for (const tab of [...this.tabs])
            await tab.close().catch(() => {});
    }
}

class Tab {
    async waitFor(fn, ...args) {
        return waitUntil(() => this.evaluate(fn, ...args), String(fn));
    }

    focusedId() {
        return this.evaluate(() => document.activeElement.id);
    }

    // Whether an element has this role and accessible name; where the engine cannot tell an
    // element's name, whether it finds the element by them.
    async hasName(selector, role, name) {
        const found = await this.accessible(selector);
        if (found)
            return found.role === role && found.name === name;
        return (await this.control(role, name)) === selector;
    }

    // A choice in a list box, as puppeteer's select() makes it: the value set and the change told.
    select(selector, value) {
        return this.evaluate((s, v) => {
            const element = document.querySelector(s);
            element.value = v;
            element.dispatchEvent(new Event("input", { bubbles: true }));
            element.dispatchEvent(new Event("change", { bubbles: true }));
        }, selector, value);
    }
}

class PuppeteerTab extends Tab {
    constructor(page, context, downloads, pageUrl) {
        super();
        this.page = page;
        this.context = context;
        this.downloads = downloads;
        this.reported = watchProblems(page, (url) => url === pageUrl);
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    // Runs a library's script text in the page; the automation's scripts are not the page's
    // own, so its Content-Security-Policy does not stop them.
    inject(text) {
        return this.page.evaluate(text);
    }

    async accessible() {
        return null;
    }

    async control(role, name) {
        const handle = await this.page.$(`aria/${name}[role="${role}"]`);
        return handle && `#${await handle.evaluate((e) => e.id)}`;
    }

    click(selector) {
        return this.page.click(selector);
    }

    type(selector, text) {
        return this.page.type(selector, text);
    }

    async press(key, { control = false } = {}) {
        if (control)
            await this.page.keyboard.down("Control");
        await this.page.keyboard.press(key);
        if (control)
            await this.page.keyboard.up("Control");
    }

    async uploadFile(selector, file) {
        await (await this.page.$(selector)).uploadFile(file);
    }

    async download(selector) {
        const name = await this.page.$eval(selector, (a) => a.download);
        await this.page.click(selector);
        return savedFile(this.downloads, name);
    }

    readClipboard() {
        return this.page.evaluate(() => navigator.clipboard.readText());
    }

    screenshot(file) {
        return this.page.screenshot({ path: file, fullPage: true });
    }

    async problems() {
        return [...this.reported, ...await this.evaluate(pageProblems)];
    }

    close() {
        return this.context.close();
    }
}

class ChromiumTab extends PuppeteerTab {
    // The accessibility tree's role and name, which puppeteer's name queries miss for a file input.
    async accessible(selector) {
        const session = await this.page.createCDPSession();
        const { result } = await session.send("Runtime.evaluate", { expression: `document.querySelector(${JSON.stringify(selector)})` });
        const { nodes } = await session.send("Accessibility.getPartialAXTree", { objectId: result.objectId, fetchRelatives: false });
        await session.detach();
        return { role: nodes[0].role.value, name: nodes[0].name.value };
    }
}

class Chromium extends Engine {
    name = "chromium";
    cannot = {};
    fileInputName = (label) => label;

    async start(work) {
        this.work = work;
        this.browser = await launchChromium(path.join(work, "profile"));
    }

    stop() {
        return this.browser?.close();
    }

    async open(url, { language = "en-US", dark = false, width = 1024, height = 900, scale = 1 } = {}) {
        const context = await this.browser.createBrowserContext();
        const page = await context.newPage();
        const downloads = path.join(this.work, "downloads");
        fs.mkdirSync(downloads, { recursive: true });
        await (await this.browser.target().createCDPSession()).send("Browser.setDownloadBehavior",
            { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
        const tab = this.track(new ChromiumTab(page, context, downloads, url));
        await (await page.createCDPSession()).send("Emulation.setLocaleOverride", { locale: language });
        await page.setExtraHTTPHeaders({ "Accept-Language": language });
        await overrideLanguages(page, language);
        await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: dark ? "dark" : "light" }]);
        await page.setViewport({ width, height, deviceScaleFactor: scale });
        await context.overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
        await page.evaluateOnNewDocument(watchPage);
        await page.goto(url);
        return tab;
    }
}

// The browser's languages, as the page reads them, from before the page's first script.
function overrideLanguages(page, language) {
    return page.evaluateOnNewDocument((languages) => {
        Object.defineProperty(navigator, "languages", { get: () => languages });
        Object.defineProperty(navigator, "language", { get: () => languages[0] });
    }, [language]);
}

class Firefox extends Engine {
    name = "firefox";
    cannot = {
        ownFileRefused: "Firefox lets a page opened from disk fetch its own file whatever its connect-src says; " +
            "the file is local and nothing leaves the machine",
    };

    // Firefox names a file input by its label followed by its button's and its status's texts.
    fileInputName = (label) => `${label} Browse… No file selected.`;

    // A browser for each colour scheme: Firefox takes the scheme from a preference, which a
    // running browser does not let a test change.
    browsers = {};

    async start(work) {
        this.work = work;
    }

    async stop() {
        for (const browser of Object.values(this.browsers))
            await browser.close();
    }

    async browser(dark) {
        const scheme = dark ? "dark" : "light";
        if (!this.browsers[scheme]) {
            const downloads = path.join(this.work, `firefox-${scheme}-downloads`);
            fs.mkdirSync(downloads, { recursive: true });
            this.browsers[scheme] = await puppeteer.launch({
                browser: "firefox",
                executablePath: "/usr/bin/firefox-esr",
                headless: true,
                extraPrefsFirefox: {
                    // 0 dark, 1 light, whatever the desktop says.
                    "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1,
                    // Lets a test read the clipboard without the paste prompt a person answers.
                    "dom.events.testing.asyncClipboard": true,
                    "browser.download.dir": downloads,
                    "browser.download.folderList": 2,
                    "browser.download.useDownloadDir": true,
                    "browser.download.always_ask_before_handling_new_types": false,
                },
            });
            this.browsers[scheme].downloads = downloads;
        }
        return this.browsers[scheme];
    }

    async open(url, { language = "en-US", dark = false, width = 1024, height = 900, scale = 1 } = {}) {
        const browser = await this.browser(dark);
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const tab = this.track(new PuppeteerTab(page, context, browser.downloads, url));
        await overrideLanguages(page, language);
        await page.setViewport({ width, height, deviceScaleFactor: scale });
        await page.evaluateOnNewDocument(watchPage);
        await page.goto(url);
        return tab;
    }
}

class WebDriverTab extends Tab {
    constructor(session, home) {
        super();
        this.session = session;
        this.home = home;
    }

    evaluate(fn, ...args) {
        return this.session.execute(fn, ...args);
    }

    // Scans the page's controls for the one of this role and name.
    async control(role, name) {
        const ids = await this.evaluate(() => [...document.querySelectorAll("[id]")]
            .filter((e) => e.matches("button, input, select, textarea, a[href], [tabindex]")).map((e) => e.id));
        for (const id of ids) {
            const found = await this.accessible(`#${id}`);
            if (found.role === role && found.name === name)
                return `#${id}`;
        }
        return null;
    }

    accessible(selector) {
        return this.session.accessible(selector);
    }

    inject(text) {
        return this.session.executeText(text);
    }

    click(selector) {
        return this.session.click(selector);
    }

    // Clicked into unless focused already (a click would lose a selection), then typed key by
    // key, as WebKit's driver sends no keys to an element in a frame.
    async type(selector, text) {
        if (!await this.evaluate((s) => document.activeElement === document.querySelector(s), selector))
            await this.session.click(selector);
        for (const key of text)
            await this.session.press(key === "\n" ? "Enter" : key);
    }

    press(key, options) {
        return this.session.press(key, options);
    }

    async uploadFile(selector, file) {
        await this.session.sendKeys(selector, file);
    }

    // WebKitGTK saves a download into the home folder, which is the tab's own.
    async download(selector) {
        const name = await this.evaluate((s) => document.querySelector(s).download, selector);
        await this.session.click(selector);
        return savedFile(this.home, name);
    }

    readClipboard() {
        return this.evaluate(() => navigator.clipboard.readText());
    }

    async screenshot(file) {
        fs.writeFileSync(file, await this.session.screenshot());
    }

    async problems() {
        return this.evaluate(pageProblems);
    }

    close() {
        return this.session.close();
    }
}

class WebKit extends Engine {
    name = "webkit";
    cannot = {
        requestLog: "WebKit's WebDriver reports no requests; the page's own resource timing stands in for it",
        selectAllKey: "WebKit's driver sends Control+A as keys but not as the shortcut that selects all",
        deviceScale: "WebKit's driver sets no device scale, so the phone's and the zoomed widths are laid out at 1x, " +
            "and MiniBrowser's window is at least 447 px wide, so 360 px is a frame of that width inside it",
        lostFile: "WebKitGTK at times still reads a chosen file after it is deleted and a folder put in its place " +
            "(it may hold the file open from its choosing), so a test cannot make the read fail at will",
    };

    fileInputName = (label) => label;

    // MiniBrowser's window is never narrower than this; narrower widths show the page in a
    // frame of that width.
    minimumWidth = 447;

    async start(work) {
        this.work = work;
        if (!process.env.DISPLAY)
            throw new Error("WebKitGTK needs an X display (DISPLAY)");
    }

    stop() {
        return this.closeTabs();
    }

    async open(url, { language = "en-US", dark = false, width = 1024, height = 900 } = {}) {
        const home = fs.mkdtempSync(path.join(this.work, "webkit-"));
        // WebKitGTK takes its languages from the environment, as other GTK programs do.
        const locale = language.replace("-", "_");
        const env = { ...process.env, HOME: home, LANG: `${locale}.UTF-8`, LANGUAGE: `${locale}:${locale.split("_")[0]}` };
        const args = ["--automation", "--javascript-can-access-clipboard=true", ...(dark ? ["--dark-mode"] : [])];
        const session = await Session.start("WebKitWebDriver", env, { "webkitgtk:browserOptions": { binary: miniBrowser, args } });
        const tab = this.track(new WebDriverTab(session, home));
        try {
            await session.setWindowSize(Math.max(width, this.minimumWidth), height);
            if (width < this.minimumWidth) {
                const frame = path.join(home, "frame.html");
                fs.writeFileSync(frame, `<!DOCTYPE html><title>${width} px</title><body style="margin:0">` +
                    `<iframe src="${url}" style="border:0;width:${width}px;height:${height}px"></iframe>`);
                await session.navigate(`file://${frame}`);
                await session.switchToFrame(0);
            } else {
                await session.navigate(url);
            }
            // Only after the page has loaded: WebDriver runs no script before a page's own.
            await tab.evaluate(watchPage);
        } catch (error) {
            await tab.close();
            throw error;
        }
        return tab;
    }
}

module.exports = { engines: [new Chromium(), new Firefox(), new WebKit()], waitUntil };
