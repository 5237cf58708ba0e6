// The two scripts the extension's window runs in a chat tab, on request, each handed to the
// browser as a function: readTab() reads the selection and whether a text field has the focus;
// insertIntoField(text) puts an encoded text at the field's caret. Each must hold all it uses,
// as the browser runs it in the tab on its own.
"use strict";

// The selected text (its line breaks kept, as the menu's selectionText does not) and whether
// the focused element takes typing. Runs in the extension's isolated world.
function readTab() {
    let focused = document.activeElement;
    while (focused?.shadowRoot?.activeElement)
        focused = focused.shadowRoot.activeElement;
    const textControl = focused instanceof HTMLTextAreaElement ||
        (focused instanceof HTMLInputElement && typeof focused.selectionStart === "number");
    // A selection in a text control is not the page's, in every browser.
    const selection = String(getSelection()) || (textControl ? focused.value.slice(focused.selectionStart, focused.selectionEnd) : "");
    const editable = (textControl && !focused.readOnly && !focused.disabled) || focused?.isContentEditable === true;
    return { selection, editable };
}

// Puts `text` at the caret of the focused field, replacing its selection, the first way the
// field's editor takes: a paste, a beforeinput, the browser's own insertText, and for a text
// control its value set through its own setter. After each the field's text is read back; the
// first that holds the text once more than before wins. A way that changes the field otherwise
// ends the attempts, so that nothing is piled on a field in an unknown state. Runs in the page's
// own world, since some editors ignore events from another; it is handed the encoded text only.
async function insertIntoField(text) {
    let field = document.activeElement;
    while (field?.shadowRoot?.activeElement)
        field = field.shadowRoot.activeElement;
    const textControl = field instanceof HTMLTextAreaElement ||
        (field instanceof HTMLInputElement && typeof field.selectionStart === "number");
    if (!textControl && field?.isContentEditable !== true)
        return { inserted: false };
    let host = field;
    while (!textControl && host.parentElement?.isContentEditable)
        host = host.parentElement;

    // A rich editor's text as lines: each block and each line break starts one; a break that
    // ends a block only holds its line open; zero-width marks that editors keep are left out.
    const blocks = /^(ADDRESS|ARTICLE|ASIDE|BLOCKQUOTE|DD|DIV|DL|DT|FIGCAPTION|FIGURE|FOOTER|H[1-6]|HEADER|LI|MAIN|NAV|OL|P|PRE|SECTION|TABLE|TR|UL)$/;
    function editorText(root) {
        let out = "";
        const visit = (node) => {
            if (node.nodeType === Node.TEXT_NODE) {
                out += node.data;
                return;
            }
            if (node.nodeType !== Node.ELEMENT_NODE)
                return;
            if (node.tagName === "BR") {
                out += "\n";
                return;
            }
            const block = blocks.test(node.tagName);
            if (block && out && !out.endsWith("\n"))
                out += "\n";
            for (const child of node.childNodes)
                visit(child);
            if (block && !out.endsWith("\n"))
                out += "\n";
        };
        for (const child of root.childNodes)
            visit(child);
        return out.replace(/[\u200b\ufeff]/g, "").replace(/\n$/, "");
    }
    const read = () => (textControl ? field.value.replace(/\r\n?/g, "\n") : editorText(host));
    const times = (haystack) => haystack.split(text).length - 1;
    // Editors that take an event over cancel it, and may draw the field a little later (in a
    // microtask, or at React's next commit): the field is read once it has changed and then had
    // no change for a short while, or after a longer while without any. An event nobody
    // cancelled did nothing unless the field changed at once, and a text control's value is
    // there at once.
    let changes = 0;
    const watch = new MutationObserver(() => ++changes);
    watch.observe(host, { subtree: true, childList: true, characterData: true, attributes: true });
    const quiet = (ms) => new Promise((resolve) => {
        const seen = changes;
        setTimeout(() => resolve(changes === seen), ms);
    });
    async function settle(taken) {
        const start = changes;
        const unchanged = await quiet(0);
        if (textControl || (!taken && unchanged))
            return;
        for (let waited = 0; changes === start && waited < 100; waited += 10)
            await quiet(10);
        for (let waited = 0; !(await quiet(10)) && waited < 200; waited += 10)
            ;
    }

    const event = { bubbles: true, cancelable: true, composed: true };
    const ways = [
        ["paste", () => {
            const data = new DataTransfer();
            data.setData("text/plain", text);
            const paste = new ClipboardEvent("paste", { ...event, clipboardData: data });
            // Firefox gives the event an empty data of its own, to be filled in.
            if (paste.clipboardData && paste.clipboardData.getData("text/plain") !== text)
                paste.clipboardData.setData("text/plain", text);
            return !field.dispatchEvent(paste);
        }],
        ["beforeinput", () => !field.dispatchEvent(new InputEvent("beforeinput", { ...event, inputType: "insertText", data: text }))],
        ["execCommand", () => document.execCommand("insertText", false, text)],
    ];
    if (textControl)
        ways.push(["value", () => {
            const { selectionStart: start, selectionEnd: end, value } = field;
            const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value").set;
            setter.call(field, value.slice(0, start) + text + value.slice(end));
            field.setSelectionRange(start + text.length, start + text.length);
            field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: text }));
            return true;
        }]);

    const before = read();
    const wanted = times(before) + 1;
    try {
        for (const [way, run] of ways) {
            let taken = true;
            try {
                taken = run();
            } catch {
                // An editor's handler that throws may have done anything; the read below tells.
            }
            await settle(taken);
            const now = read();
            if (times(now) === wanted)
                return { inserted: true, way };
            if (now !== before)
                return { inserted: false, way, changed: true };
        }
        return { inserted: false };
    } finally {
        watch.disconnect();
    }
}
