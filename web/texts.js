// The page's texts, in English as written and in German and French from the desktop program's
// catalogues (lupdate reads this file as it reads the C++ code), and the language shown.
"use strict";

// Marks a text for the catalogues (lupdate reads this file) and names its entry there.
function QT_TRANSLATE_NOOP(context, source) {
    return { context, source };
}

const texts = {
    title: QT_TRANSLATE_NOOP("Form1", "The Murmelot"),
    language: QT_TRANSLATE_NOOP("WebPage", "Language"),
    message: QT_TRANSLATE_NOOP("WebPage", "Message"),
    encode: QT_TRANSLATE_NOOP("Captions", "Encode"),
    decode: QT_TRANSLATE_NOOP("Captions", "Decode"),
    result: QT_TRANSLATE_NOOP("Form1", "Result"),
    copy: QT_TRANSLATE_NOOP("WebPage", "Copy"),
    copied: QT_TRANSLATE_NOOP("WebPage", "The result is on the clipboard."),
    notCopied: QT_TRANSLATE_NOOP("WebPage", "The browser did not let the page use the clipboard: select the result and copy it."),
    share: QT_TRANSLATE_NOOP("WebPage", "Share"),
    notShared: QT_TRANSLATE_NOOP("WebPage", "The browser did not let the page share the result: copy it instead."),
    updated: QT_TRANSLATE_NOOP("WebPage", "A new version of The Murmelot is ready: reload the page to use it."),
    log: QT_TRANSLATE_NOOP("WebPage", "Message log"),
    encodedMessages: QT_TRANSLATE_NOOP("Form2", "Encoded Messages"),
    decodedMessages: QT_TRANSLATE_NOOP("Form2", "Decoded Messages"),
    files: QT_TRANSLATE_NOOP("WebPage", "Text files"),
    file: QT_TRANSLATE_NOOP("WebPage", "Text file"),
    encodeFile: QT_TRANSLATE_NOOP("WebPage", "Encode file"),
    decodeFile: QT_TRANSLATE_NOOP("WebPage", "Decode file"),
    download: QT_TRANSLATE_NOOP("WebPage", "Download"),
    noFile: QT_TRANSLATE_NOOP("WebPage", "Choose a text file first."),
    working: QT_TRANSLATE_NOOP("WebPage", "Working on %1…"),
    ready: QT_TRANSLATE_NOOP("WebPage", "%1 is ready: press Download to save it."),
    cannotRead: QT_TRANSLATE_NOOP("TextFile", "The file %1 could not be read.\n%2"),
    outOfMemory: QT_TRANSLATE_NOOP("TextFile", "The specified file is too large.\nThere is not enough memory to load %1."),
    help: QT_TRANSLATE_NOOP("WebPage", "Help"),
    help1: QT_TRANSLATE_NOOP("WebPage", "Type or paste a message into the Message box and press Encode or Decode. Then copy the new message from the Result box with Copy and paste it where you want it."),
    help2: QT_TRANSLATE_NOOP("WebPage", "The message log keeps every message you encode or decode until you close or reload the page. Nothing you type is sent anywhere or stored: the page works without a network."),
    help3: QT_TRANSLATE_NOOP("WebPage", "To encode or decode a whole text file, choose it under Text file and press Encode file or Decode file, then save the result with Download. It is the same file the desktop program's text-file window saves."),
    notSecret: QT_TRANSLATE_NOOP("WebPage", "The Murmelot hides a message from a casual look; it is not encryption: anyone with a copy of the program, or a little patience, reads it."),
    // The browser extension's own texts.
    extensionDescription: QT_TRANSLATE_NOOP("WebExtension", "Encodes into and decodes out of any web chat; the page never sees the plain text. It hides from a casual look: not encryption."),
    insert: QT_TRANSLATE_NOOP("WebExtension", "Insert"),
    decodeMenu: QT_TRANSLATE_NOOP("WebExtension", "Decode with The Murmelot"),
    encodeMenu: QT_TRANSLATE_NOOP("WebExtension", "Encode with The Murmelot…"),
    pasteNotice: QT_TRANSLATE_NOOP("WebExtension", "The chat did not take the text, so it is on the clipboard: paste it with Ctrl+V."),
    notInserted: QT_TRANSLATE_NOOP("WebExtension", "The chat did not take the text, and the browser did not let the extension use the clipboard: copy the result and paste it."),
    noTab: QT_TRANSLATE_NOOP("WebExtension", "The Murmelot cannot read or write in this tab; type the message here and copy the result."),
    private: QT_TRANSLATE_NOOP("WebExtension", "What you type here stays in this window: only the encoded text goes into the page."),
};

// Filled in from the catalogues when the page is built: language -> context + "\u0004" +
// source -> translation.
const catalogues = /* @CATALOGUES@ */ {};

const languages = ["en", "de", "fr"];
let language = "en";

function tr(entry, ...args) {
    const translated = (catalogues[language] || {})[entry.context + "\u0004" + entry.source] || entry.source;
    return translated.replace(/%(\d)/g, (mark, n) => args[n - 1] ?? mark);
}

// The first of the browser's languages that the page speaks, English otherwise.
function preferredLanguage() {
    for (const tag of navigator.languages || [navigator.language || ""]) {
        const primary = tag.toLowerCase().split("-")[0];
        if (languages.includes(primary))
            return primary;
    }
    return "en";
}
