// The browser front ends' texts: web/texts.js, with the German and French translations of each
// text it marks taken from the desktop program's Qt catalogues, so that there is one translation
// of every text. A text without a finished translation stops the build.
"use strict";

const fs = require("fs");
const path = require("path");

const root = path.join(__dirname, "..");
const read = (name) => fs.readFileSync(path.join(root, name), "utf8");

function unescapeXml(text) {
    return text.replace(/&(#x[0-9a-f]+|#\d+|amp|lt|gt|quot|apos);/gi, (_, entity) => {
        const named = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" }[entity.toLowerCase()];
        if (named)
            return named;
        return String.fromCodePoint(entity[1].toLowerCase() === "x" ? parseInt(entity.slice(2), 16) : parseInt(entity.slice(1), 10));
    });
}

// context + "\u0004" + source -> translation, for the finished entries of a Qt catalogue.
function readCatalogue(name) {
    const entries = {};
    for (const [, body] of read(name).matchAll(/<context>([\s\S]*?)<\/context>/g)) {
        const context = unescapeXml(body.match(/<name>([\s\S]*?)<\/name>/)[1]);
        for (const [, message] of body.matchAll(/<message>([\s\S]*?)<\/message>/g)) {
            const source = message.match(/<source>([\s\S]*?)<\/source>/);
            const translation = message.match(/<translation>([\s\S]*?)<\/translation>/);
            if (source && translation)
                entries[context + "\u0004" + unescapeXml(source[1])] = unescapeXml(translation[1]);
        }
    }
    return entries;
}

const languages = ["de", "fr"];

// { source: texts.js as the front ends load it, with its catalogues filled in, catalogues:
// language -> context + "\u0004" + source -> translation, translate(language, key): the text of
// the `texts` entry `key` in that language }.
function webTexts() {
    const texts = read("web/texts.js");
    // The texts the front ends mark for translation, as lupdate finds them.
    const marked = [...texts.matchAll(/(\w+): QT_TRANSLATE_NOOP\(\s*("(?:[^"\\]|\\.)*")\s*,\s*("(?:[^"\\]|\\.)*")\s*\)/g)]
        .map(([, key, context, source]) => ({ key, id: JSON.parse(context) + "\u0004" + JSON.parse(source), source: JSON.parse(source) }));
    const catalogues = {};
    for (const language of languages) {
        const all = readCatalogue(`translations/murmelot_${language}.ts`);
        catalogues[language] = {};
        for (const { id } of marked) {
            if (!(id in all))
                throw new Error(`murmelot_${language}.ts has no finished translation of ${JSON.stringify(id.replace("\u0004", ": "))}`);
            catalogues[language][id] = all[id];
        }
    }
    const byKey = Object.fromEntries(marked.map((entry) => [entry.key, entry]));
    return {
        source: texts.replace("/* @CATALOGUES@ */ {}", () => JSON.stringify(catalogues)),
        catalogues,
        translate: (language, key) => (language === "en" ? byKey[key].source : catalogues[language][byKey[key].id]),
    };
}

module.exports = { webTexts };
