// The page: messages, the message log, text files and help, in the language the browser
// prefers. The cipher runs in a worker built from the desktop program's C++ core, so the page
// stays responsive on large files; nothing leaves the page and nothing is stored.
"use strict";

const $ = (id) => document.getElementById(id);

function showTexts() {
    document.documentElement.lang = language;
    document.title = tr(texts.title);
    for (const [id, key] of [
        ["title", "title"], ["language-label", "language"], ["message-label", "message"], ["encode", "encode"],
        ["decode", "decode"], ["result-label", "result"], ["copy", "copy"], ["share", "share"], ["log-heading", "log"],
        ["encoded-heading", "encodedMessages"], ["decoded-heading", "decodedMessages"], ["files-heading", "files"],
        ["file-label", "file"], ["encode-file", "encodeFile"], ["decode-file", "decodeFile"],
        ["download", "download"], ["help-heading", "help"],
    ])
        $(id).textContent = tr(texts[key]);
    $("help").replaceChildren(...["help1", "help2", "help3", "notSecret"].map((key) => {
        const p = document.createElement("p");
        p.textContent = tr(texts[key]);
        return p;
    }));
    $("language").value = language;
}

// Two workers hold the cipher, one for messages and one for files, so a message is coded at
// once while a large file is; each request gets an id and its answers carry it.
const workerSource = URL.createObjectURL(new Blob([$("worker-source").textContent], { type: "text/javascript" }));
const pending = new Map();
let nextId = 1;

function startWorker() {
    const worker = new Worker(workerSource);
    worker.onmessage = (event) => {
        const { id, progress, taken } = event.data;
        const request = pending.get(id);
        if (!request)
            return;
        if (progress !== undefined) {
            request.progress?.(progress);
            return;
        }
        if (taken !== undefined) {
            request.taken?.();
            return;
        }
        pending.delete(id);
        if (event.data.error)
            request.reject(event.data.error);
        else
            request.resolve(event.data);
    };
    return worker;
}

const workers = { message: startWorker(), file: startWorker() };

// Starts a request to a worker; gives its id and the promise of its answer.
function send(data, progress) {
    const id = nextId++;
    const answer = new Promise((resolve, reject) => pending.set(id, { resolve, reject, progress }));
    workers[data.kind].postMessage(Object.assign({ id }, data));
    return { id, answer };
}

// A file goes to its worker as its size and then its bytes, read here in pieces, each handed
// over rather than copied and the next read only once the worker has stored this one: so at
// most one piece is in flight, and the worker never reads the File itself, which WebKit does
// not let a worker started from a blob: URL do on a page opened from disk.
const filePieceBytes = 8 << 20;

async function askFile(direction, file, progress) {
    const { id, answer } = send({ kind: "file", direction, size: file.size }, progress);
    const settled = answer.then(() => {}, () => {});
    try {
        for (let at = 0; at < file.size && pending.has(id); at += filePieceBytes) {
            const piece = await file.slice(at, at + filePieceBytes).arrayBuffer();
            const request = pending.get(id);
            if (!request)
                break;
            const taken = new Promise((resolve) => (request.taken = resolve));
            workers.file.postMessage({ id, kind: "file", piece }, [piece]);
            await Promise.race([taken, settled]);
        }
    } catch (error) {
        // The file could not be read here: the worker drops what it has, and the page says why.
        workers.file.postMessage({ id, kind: "file", cancel: true });
        pending.delete(id);
        throw { memory: error instanceof RangeError, reason: error.message };
    }
    return answer;
}

function appendToLog(listId, text) {
    const item = document.createElement("li");
    item.textContent = text;
    $(listId).append(item);
    $(listId).scrollTop = $(listId).scrollHeight;
}

async function runMessage(direction) {
    const message = $("message").value;
    const { text: result } = await send({ kind: "message", direction, text: message }).answer;
    $("result").value = result;
    $("announce").textContent = "";
    // A fresh text, even when the same as before, so that it is announced again.
    requestAnimationFrame(() => ($("announce").textContent = result));
    $("copy-status").textContent = "";
    appendToLog("encoded-log", direction === "encode" ? result : message);
    appendToLog("decoded-log", direction === "encode" ? message : result);
}

async function copyResult() {
    const result = $("result").value;
    try {
        await navigator.clipboard.writeText(result);
    } catch {
        $("result").select();
        if (!document.execCommand("copy")) {
            $("copy-status").textContent = tr(texts.notCopied);
            return;
        }
    }
    $("copy-status").textContent = tr(texts.copied);
}

let downloadUrl = null;

function setFileButtonsEnabled(enabled) {
    for (const id of ["encode-file", "decode-file", "file"])
        $(id).disabled = !enabled;
}

// The saved file's name: the chosen one with what was done to it before its extension.
function resultName(name, direction) {
    const dot = name.lastIndexOf(".");
    const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ".txt"];
    return `${stem}.${direction === "encode" ? "encoded" : "decoded"}${extension}`;
}

async function runFile(direction) {
    const file = $("file").files[0];
    const status = $("file-status");
    const progress = $("progress");
    const download = $("download");
    if (!file) {
        status.textContent = tr(texts.noFile);
        $("file").focus();
        return;
    }
    if (downloadUrl)
        URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    download.hidden = true;
    setFileButtonsEnabled(false);
    progress.value = 0;
    progress.hidden = false;
    status.textContent = tr(texts.working, file.name);
    try {
        const result = await askFile(direction, file, (fraction) => (progress.value = fraction));
        const name = resultName(file.name, direction);
        downloadUrl = URL.createObjectURL(result.file);
        download.href = downloadUrl;
        download.download = name;
        download.hidden = false;
        status.textContent = tr(texts.ready, name);
    } catch (error) {
        status.textContent = error.memory ? tr(texts.outOfMemory, file.name) : tr(texts.cannotRead, file.name, error.reason);
    } finally {
        progress.hidden = true;
        setFileButtonsEnabled(true);
    }
}

language = preferredLanguage();
showTexts();
$("language").addEventListener("change", () => {
    language = $("language").value;
    showTexts();
});
$("encode").addEventListener("click", () => runMessage("encode"));
$("decode").addEventListener("click", () => runMessage("decode"));
$("copy").addEventListener("click", copyResult);
$("encode-file").addEventListener("click", () => runFile("encode"));
$("decode-file").addEventListener("click", () => runFile("decode"));
