// A static web host on 127.0.0.1 for the app's tests and benchmark, as any static host serves
// the app.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

// A static host for a folder: it records every request's path and query, and its stop closes
// the port and cuts every open connection, so that nothing can answer any more.
function serve(folder) {
    const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
        ".webmanifest": "application/manifest+json" };
    const host = { folder, requests: [] };
    const sockets = new Set();
    const server = http.createServer((request, response) => {
        host.requests.push(request.url);
        const name = decodeURIComponent(new URL(request.url, "http://host").pathname.slice(1)) || "index.html";
        if (!fs.readdirSync(host.folder).includes(name)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "Content-Type": types[path.extname(name)], "Cache-Control": "no-cache" });
        response.end(fs.readFileSync(path.join(host.folder, name)));
    });
    server.on("connection", (socket) => {
        sockets.add(socket);
        socket.on("close", () => sockets.delete(socket));
    });
    host.stop = () => new Promise((resolve) => {
        server.close(resolve);
        for (const socket of sockets)
            socket.destroy();
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
        host.origin = `http://127.0.0.1:${server.address().port}`;
        resolve(host);
    }));
}

module.exports = { serve };
