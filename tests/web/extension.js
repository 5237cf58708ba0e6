// The browser extension in Debian's chromium and firefox-esr, behind one small interface, and
// the chat pages it is tried on, each with a real editor from npm, served on 127.0.0.1.
//
// A test cannot click a toolbar button or a context menu, so each browser is reached as near to
// them as it lets a test come:
// - Chromium: the extension as built, its button pressed through the DevTools protocol (which
//   gives the window the tab as a click does), and a menu command handed to the background's
//   own handler in its service worker, on a tab the button was pressed on.
// - Firefox: a copy of the extension made for the test alone, with a script in the chat pages
//   through which a test asks the background to open the window on that tab as a menu command
//   does, and the host permission for 127.0.0.1 that the button would give. The window is the
//   extension's own page, in a window of its own.
// An engine offers start(work, folder), stop(), chat(name) (a tab on that chat page, its field
// focused with the caret at its end), open(chat, { command }) (the extension's window on that
// tab, once it has read it; command "decode" or "encode" as the menu items give it), menus(ids)
// (those of the menu items that the background made) and restyle(window, { language, dark }).
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const esbuild = require("esbuild");
const puppeteer = require("puppeteer-core");
const { launchChromium, watchProblems } = require("./chromium.js");
const { waitUntil } = require("./engines.js");
const { serve } = require("./server.js");

// The chat pages: an editor each, a textarea kept by the page's model where execCommand is
// gone, and one that takes nothing.
const chats = ["textarea", "contenteditable", "lexical", "slate", "prosemirror", "quill", "controlled", "refusing"];

// Builds the chat pages into `folder`, each editor bundled with what it imports.
async function buildChats(folder) {
    fs.mkdirSync(folder, { recursive: true });
    const source = path.join(__dirname, "chat");
    await esbuild.build({
        entryPoints: chats.map((name) => path.join(source, `${name}.js`)),
        bundle: true,
        outdir: folder,
        format: "iife",
        logLevel: "error",
        define: { "process.env.NODE_ENV": '"production"' },
    });
    fs.copyFileSync(path.join(source, "record.js"), path.join(folder, "record.js"));
    for (const name of chats)
        fs.writeFileSync(path.join(folder, `${name}.html`), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>${name} chat</title><link rel="icon" href="data:,"><script src="record.js"></script>
<style>.message { white-space: pre-wrap; margin: 0.5em 0 } #editor { min-height: 3em; border: 1px solid } textarea { width: 100% }</style>
</head><body><main><div id="log" aria-label="Messages"></div><div id="editor"></div></main>
<script src="${name}.js"></script></body></html>
`);
    return serve(folder);
}

// Puts the caret at the end of the chat's field, the field focused, as a click into it leaves it.
async function focusField(page) {
    await page.waitForFunction(() => window.fixture?.field);
    await page.evaluate(() => {
        const field = window.fixture.field;
        field.focus();
        if (field instanceof HTMLTextAreaElement) {
            field.setSelectionRange(field.value.length, field.value.length);
            return;
        }
        const range = document.createRange();
        range.selectNodeContents(field);
        range.collapse(false);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
    });
    // Editors that follow the selection (Slate, Lexical) hear of it a little later.
    await new Promise((resolve) => setTimeout(resolve, 150));
}

async function ready(window) {
    await window.waitForFunction(() => document.body.dataset.ready === "true");
    return window;
}

// What both browsers share: the chat pages' host, and closing what a test left open.
class Engine {
    async closeAll() {
        for (const page of await this.browser.pages().catch(() => []))
            if (page.url() !== "about:blank" || page.opened)
                await page.close().catch(() => {});
    }

    async stop() {
        await this.browser?.close();
        await this.host?.stop();
    }
}

class Chromium extends Engine {
    name = "chromium";

    async start(work, folder) {
        this.host = await buildChats(path.join(work, "chats"));
        this.browser = await launchChromium(path.join(work, "chromium-profile"), { pipe: true, enableExtensions: true });
        this.id = await this.browser.installExtension(folder);
        this.extension = (await this.browser.extensions()).get(this.id);
    }

    async chat(name) {
        const page = await this.browser.newPage();
        page.problems = watchProblems(page, (url) => url.startsWith(this.host.origin));
        await page.goto(`${this.host.origin}/${name}.html`);
        await this.browser.defaultBrowserContext().overridePermissions(this.host.origin, ["clipboard-read"]);
        await focusField(page);
        return page;
    }

    async popup(trigger) {
        const opened = this.browser.waitForTarget((target) => target.url() === `chrome-extension://${this.id}/popup.html`);
        await trigger();
        const window = await (await opened).asPage();
        window.problems = watchProblems(window, (url) => url.startsWith(`chrome-extension://${this.id}/`));
        return ready(window);
    }

    async open(chat, { command } = {}) {
        await chat.bringToFront();
        if (!command)
            return this.popup(() => chat.triggerExtensionAction(this.extension));
        // The button gives the extension the tab, as the menu would; the menu's handler then
        // opens the window as a menu command does.
        await (await this.popup(() => chat.triggerExtensionAction(this.extension))).close();
        const [worker] = await this.extension.workers();
        const tabId = await worker.evaluate(async () => (await chrome.tabs.query({ active: true, lastFocusedWindow: true }))[0].id);
        return this.popup(() => worker.evaluate((menuItemId, id) => openFromMenu({ menuItemId, frameId: 0 }, { id }), command, tabId));
    }

    // The ids of the background's menu items that exist, of those asked for.
    async menus(ids) {
        const [worker] = await this.extension.workers();
        return worker.evaluate(existingMenus, ids);
    }

    // The window's language and colour scheme, for its screenshots: set, and the window reloaded.
    async restyle(window, { language, dark }) {
        await window.evaluateOnNewDocument((languages) => {
            Object.defineProperty(navigator, "languages", { get: () => languages, configurable: true });
        }, [language]);
        await window.emulateMediaFeatures([{ name: "prefers-color-scheme", value: dark ? "dark" : "light" }]);
        await window.reload();
        return ready(window);
    }
}

// Run in the background: which of the menu items `ids` exist (updating one that does not fails).
async function existingMenus(ids) {
    const ext = globalThis.browser ?? globalThis.chrome;
    const found = [];
    for (const id of ids)
        await Promise.resolve(ext.contextMenus.update(id, {})).then(() => found.push(id), () => {});
    return found;
}

// What the Firefox test copy adds: a script in the chat pages that passes a test's requests on
// and posts the answers back, and the background's side, which opens the window on that tab as
// a menu command does, or says which menu items exist.
const firefoxHook = {
    page: `"use strict";
window.addEventListener("message", async (event) => {
    if (event.source === window && event.data?.murmelotTest)
        window.postMessage({ murmelotTestAnswer: await browser.runtime.sendMessage({ kind: "test", ...event.data }) }, "*");
});
`,
    background: `"use strict";
${existingMenus}
ext.runtime.onMessage.addListener((message, sender) => {
    if (message?.kind !== "test" || !sender.tab)
        return;
    if (message.menus)
        return existingMenus(message.menus);
    menuTarget = { tabId: sender.tab.id, ...(message.command ? { frameId: sender.frameId, command: message.command } : {}) };
    ext.windows.create({ type: "popup", url: "popup.html", width: 440, height: 560 });
    return Promise.resolve(true);
});
`,
};

class Firefox extends Engine {
    name = "firefox";

    async start(work, folder) {
        this.host = await buildChats(path.join(work, "chats"));
        const copy = path.join(work, "firefox-extension");
        fs.cpSync(folder, copy, { recursive: true });
        const manifest = JSON.parse(fs.readFileSync(path.join(copy, "manifest.json"), "utf8"));
        manifest.host_permissions = ["http://127.0.0.1/*"];
        manifest.content_scripts = [{ matches: ["http://127.0.0.1/*"], js: ["test-hook-page.js"] }];
        manifest.background.scripts.push("test-hook.js");
        fs.writeFileSync(path.join(copy, "manifest.json"), JSON.stringify(manifest));
        fs.writeFileSync(path.join(copy, "test-hook-page.js"), firefoxHook.page);
        fs.writeFileSync(path.join(copy, "test-hook.js"), firefoxHook.background);
        this.copy = copy;
        await this.launch({});
    }

    // Firefox with the extension's copy, and with `prefs`.
    async launch(prefs) {
        this.browser = await puppeteer.launch({
            browser: "firefox",
            executablePath: "/usr/bin/firefox-esr",
            headless: true,
            // Lets a test read the clipboard without the paste prompt a person answers.
            extraPrefsFirefox: { "dom.events.testing.asyncClipboard": true, ...prefs },
        });
        this.id = await this.browser.installExtension(this.copy);
    }

    // Firefox takes the languages and the colour scheme from preferences, which a running
    // browser does not let a test change: the browser is started again with them, and the
    // window opened anew on a chat page.
    async restyle(window, { language, dark }) {
        await this.browser.close();
        // The colour scheme: 0 dark, 1 light, whatever the desktop says.
        await this.launch({ "intl.accept_languages": language, "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1 });
        return this.open(await this.chat("textarea"));
    }

    async chat(name) {
        const page = await this.browser.newPage();
        page.problems = watchProblems(page, (url) => url.startsWith(this.host.origin));
        await page.goto(`${this.host.origin}/${name}.html`);
        await focusField(page);
        return page;
    }

    async open(chat, { command } = {}) {
        await chat.bringToFront();
        const before = new Set(await this.browser.pages());
        await chat.evaluate((c) => window.postMessage({ murmelotTest: true, command: c }, "*"), command ?? null);
        // Firefox's protocol shows an extension's page with no address: the new one is the window.
        const window = await waitUntil(async () => (await this.browser.pages()).find((page) => !before.has(page)), "the extension's window", 10000);
        window.problems = watchProblems(window, () => true);
        window.opened = true;
        return ready(window);
    }

    // Asked through a chat page, which passes the question to the test copy's background.
    async menus(ids) {
        const chat = await this.chat("textarea");
        const answer = await chat.evaluate((menus) => new Promise((resolve) => {
            window.addEventListener("message", (event) => event.data?.murmelotTestAnswer && resolve(event.data.murmelotTestAnswer));
            window.postMessage({ murmelotTest: true, menus }, "*");
        }), ids);
        await chat.close();
        return answer;
    }
}

// The way a chat's field took an Insert, from the events its page recorded since `from`: the
// extension's attempts are untrusted events (a paste, a beforeinput, and for a text control an
// input after setting the value), the browser's own insertText a trusted input after them.
function wayTaken(chat, from) {
    return chat.evaluate((start) => {
        const events = record.events.slice(start);
        const last = events.findLastIndex((event) => !event.trusted);
        if (last < 0)
            return "none";
        if (events.slice(last + 1).some((event) => event.type === "input"))
            return "execCommand";
        return { paste: "paste", beforeinput: "beforeinput", input: "value" }[events[last].type];
    }, from);
}

module.exports = { chats, extensionEngines: [new Chromium(), new Firefox()], focusField, wayTaken };
