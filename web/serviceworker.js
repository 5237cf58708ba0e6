// The installed app's service worker: it keeps the app's own files in a cache named after the
// build and answers from there, so that the app opens and works with its host out of reach.
// A new build installs beside the old one, takes over and deletes the old build's cache. It
// fetches nothing but the app's own files.
"use strict";

// Filled in when the app is built: a digest of its files, and their names beside this script.
const cacheName = "murmelot-" + /* @VERSION@ */ "dev";
const files = /* @FILES@ */ [];
const cachePrefix = "murmelot-";

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        // Past the browser's HTTP cache, which may still hold the files of the build before.
        await cache.addAll(files.map((name) => new Request(name, { cache: "reload" })));
        // The page is one file with everything inline, so an open page loses nothing when the
        // new build takes over at once.
        await self.skipWaiting();
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(cachePrefix) && name !== cacheName)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

self.addEventListener("fetch", (event) => {
    const { request } = event;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        // The app is one page: "/", "index.html" and the share target's "?text=…" all open it.
        // The query is never sent on, so shared text stays on the device.
        const found = await cache.match(request, { ignoreSearch: true })
            ?? (request.mode === "navigate" ? await cache.match("./") : undefined);
        if (found)
            return found;
        url.search = "";
        return fetch(url, { credentials: "same-origin" });
    })());
});
