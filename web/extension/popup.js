// The extension's window: Message, Encode, Decode, Result and Copy as on the page, and Insert,
// which puts the encoded message at the caret of the chat's focused field. The window opens on
// the active tab (the button, the shortcut) or on the frame a menu command was given in. What
// the user types and every decoded text stay here: only encoded text goes into the tab.
"use strict";

const ext = globalThis.browser ?? globalThis.chrome;
const $ = (id) => document.getElementById(id);

const cipher = fetch("murmelot-core.wasm")
    .then((response) => response.arrayBuffer())
    .then((bytes) => createCipher(createMurmelotCore, new Uint8Array(bytes)));

// The tab and frame the window works on: { tabId, frameId } where a field there takes an Insert.
let field = null;

// The page's Message section has no Insert: it goes beside Copy, hidden until a field takes it.
const insertButton = Object.assign(document.createElement("button"), { type: "button", id: "insert", hidden: true });
$("copy").after(insertButton);

function showTexts() {
    document.documentElement.lang = language;
    document.title = tr(texts.title);
    for (const [id, key] of [["title", "title"], ["message-label", "message"], ["encode", "encode"], ["decode", "decode"],
        ["result-label", "result"], ["copy", "copy"], ["insert", "insert"], ["private", "private"]])
        $(id).textContent = tr(texts[key]);
}

function say(text) {
    $("copy-status").textContent = text;
}

async function run(direction) {
    const codec = await cipher;
    const result = codec.message(direction, $("message").value);
    $("result").value = result;
    $("announce").textContent = "";
    // A fresh text, even when the same as before, so that it is announced again.
    requestAnimationFrame(() => ($("announce").textContent = result));
    say("");
    return result;
}

async function copy(text) {
    try {
        await navigator.clipboard.writeText(text);
        return true;
    } catch {
        $("result").select();
        return document.execCommand("copy");
    }
}

async function copyResult() {
    say(tr(await copy($("result").value) ? texts.copied : texts.notCopied));
}

// Encodes the message and inserts that, so that only encoded text ever reaches the page; where
// the field takes none of the ways, the text goes to the clipboard for the user to paste.
async function insert() {
    const encoded = await run("encode");
    let answer = {};
    try {
        const [done] = await ext.scripting.executeScript({
            target: { tabId: field.tabId, frameIds: [field.frameId] }, world: "MAIN", func: insertIntoField, args: [encoded],
        });
        answer = done?.result ?? {};
    } catch {
        // The tab went away or changed page; the clipboard still has the text.
    }
    if (answer.inserted) {
        window.close();
        return;
    }
    say(tr(await copy(encoded) ? texts.pasteNotice : texts.notInserted));
}

// The window's tab and frame: those of the menu command that opened it, or the active tab.
async function findTarget() {
    const fromMenu = await ext.runtime.sendMessage({ kind: "takeMenuTarget" }).catch(() => null);
    if (fromMenu)
        return fromMenu;
    const [tab] = await ext.tabs.query({ active: true, currentWindow: true });
    return tab ? { tabId: tab.id } : null;
}

// Takes the tab's selection into the Message box (and decodes it when the menu asked so), and
// offers Insert where a field there has the focus.
async function readTarget() {
    const target = await findTarget();
    if (!target)
        return;
    let frames;
    try {
        frames = await ext.scripting.executeScript({
            target: { tabId: target.tabId, ...(target.frameId === undefined ? { allFrames: true } : { frameIds: [target.frameId] }) },
            func: readTab,
        });
    } catch {
        say(tr(texts.noTab));
        return;
    }
    const editable = frames.find((frame) => frame.result?.editable);
    const selected = frames.find((frame) => frame.result?.selection);
    if (editable && target.command !== "decode") {
        field = { tabId: target.tabId, frameId: editable.frameId };
        $("insert").hidden = false;
    }
    if (selected && target.command !== "encode") {
        $("message").value = selected.result.selection;
        if (target.command === "decode")
            await run("decode");
    }
}

language = preferredLanguage();
showTexts();
$("encode").addEventListener("click", () => run("encode"));
$("decode").addEventListener("click", () => run("decode"));
$("copy").addEventListener("click", copyResult);
$("insert").addEventListener("click", insert);
$("message").focus();
readTarget().finally(() => (document.body.dataset.ready = "true"));
