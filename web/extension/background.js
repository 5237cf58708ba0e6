// The extension's background: the two context-menu items. A menu command opens the extension's
// window on the tab and frame it was given in; the window asks for them as it starts.
"use strict";

const ext = globalThis.browser ?? globalThis.chrome;

// Where the last menu command was given, until the window it opened takes it. A window opened
// by the button or the shortcut finds none and works on the active tab.
let menuTarget = null;

function addMenus() {
    ext.contextMenus.removeAll(() => {
        ext.contextMenus.create({ id: "decode", title: ext.i18n.getMessage("decodeMenu"), contexts: ["selection"] });
        ext.contextMenus.create({ id: "encode", title: ext.i18n.getMessage("encodeMenu"), contexts: ["editable"] });
    });
}
ext.runtime.onInstalled.addListener(addMenus);

function openFromMenu(info, tab) {
    menuTarget = { tabId: tab.id, frameId: info.frameId ?? 0, command: info.menuItemId };
    Promise.resolve(ext.action.openPopup()).catch(() => (menuTarget = null));
}
ext.contextMenus.onClicked.addListener(openFromMenu);

ext.runtime.onMessage.addListener((message, sender, reply) => {
    // Only the extension's own pages ask; it has no scripts in tabs that could.
    if (message?.kind !== "takeMenuTarget" || !sender.url?.startsWith(ext.runtime.getURL("")))
        return;
    reply(menuTarget);
    menuTarget = null;
});
