// Loaded first by every chat page: records all that the page's own scripts could see of what
// the extension does (every input, beforeinput, paste, keydown, copy, cut and drop event with the
// text it carries, every text added to the page as it happens, and its storage), so that a test
// can tell what reached the page. It also shows received messages in the chat's log.
"use strict";

window.record = { events: [], texts: [] };
for (const type of ["input", "beforeinput", "paste", "keydown", "copy", "cut", "drop"])
    window.addEventListener(type, (event) => record.events.push({
        type,
        trusted: event.isTrusted,
        inputType: event.inputType,
        data: event.data ?? event.key,
        text: (event.clipboardData ?? event.dataTransfer)?.getData("text/plain"),
    }), true);

new MutationObserver((changes) => {
    for (const change of changes) {
        if (change.type === "characterData")
            record.texts.push(change.target.data);
        for (const node of change.addedNodes)
            record.texts.push(node.textContent);
    }
}).observe(document, { subtree: true, childList: true, characterData: true });

// Everything the page holds now and saw before, as one text to search.
record.everything = () => JSON.stringify({
    events: record.events,
    texts: record.texts,
    dom: document.documentElement.outerHTML,
    fields: [...document.querySelectorAll("textarea, input")].map((field) => field.value),
    storage: { ...localStorage, ...sessionStorage },
});

// A message as the chat shows one it received, line breaks and all.
window.receive = (text) => {
    const message = document.createElement("div");
    message.className = "message";
    message.textContent = text;
    document.getElementById("log").append(message);
    return message;
};
