// A small client of the W3C WebDriver protocol over HTTP, for WebKitGTK's WebKitWebDriver: the
// calls the page's tests make, and nothing else. Each session starts a driver of its own, so
// each may run the browser with its own environment (language) and arguments (dark mode).
"use strict";

const { spawn } = require("node:child_process");
const net = require("node:net");

const elementKey = "element-6066-11e4-a52f-4d894f1d3e6b";
// WebDriver's key codes for the keys the tests press.
const keys = { Null: "\uE000", Tab: "\uE004", Enter: "\uE007", Control: "\uE009" };

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.unref();
        server.on("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

class Session {
    constructor(driver, base, id) {
        this.driver = driver;
        this.base = `${base}/session/${id}`;
    }

    // Starts `driver` with `env` and opens a session whose browser has `capabilities`.
    static async start(driver, env, capabilities) {
        const port = await freePort();
        const child = spawn(driver, [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: ["ignore", "ignore", "pipe"] });
        let log = "";
        child.stderr.on("data", (data) => (log += data));
        const base = `http://127.0.0.1:${port}`;
        for (let tries = 0;; ++tries) {
            try {
                const { value } = await call("POST", `${base}/session`, { capabilities: { alwaysMatch: capabilities } });
                return new Session(child, base, value.sessionId);
            } catch (error) {
                if (tries >= 100 || child.exitCode !== null) {
                    child.kill();
                    throw new Error(`${driver} started no session: ${error.message}\n${log}`);
                }
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
        }
    }

    async send(method, path, body) {
        return (await call(method, this.base + path, body)).value;
    }

    async close() {
        await this.send("DELETE", "").catch(() => {});
        this.driver.kill();
    }

    navigate(url) {
        return this.send("POST", "/url", { url });
    }

    // Runs a function in the page with JSON arguments and gives its (awaited) JSON result.
    execute(fn, ...args) {
        return this.send("POST", "/execute/sync", { script: `return (${fn}).apply(null, arguments);`, args });
    }

    // Runs a script's text as it is, for a library that defines globals.
    executeText(text) {
        return this.send("POST", "/execute/sync", { script: text, args: [] });
    }

    async find(selector) {
        const found = await this.send("POST", "/element", { using: "css selector", value: selector });
        return found[elementKey] ?? Object.values(found)[0];
    }

    async click(selector) {
        await this.send("POST", `/element/${await this.find(selector)}/click`, {});
    }

    // Types into an element; a line break is the Enter key, as a person types one.
    async sendKeys(selector, text) {
        await this.send("POST", `/element/${await this.find(selector)}/value`, { text: text.replace(/\n/g, keys.Enter) });
    }

    // Presses a key, with Control held when `control`: a chord goes to the focused element as
    // typed keys, which WebKit's driver turns into a shortcut where its key actions do not.
    async press(key, { control = false } = {}) {
        const value = keys[key] ?? key;
        if (control) {
            const focused = await this.send("GET", "/element/active");
            const element = focused[elementKey] ?? Object.values(focused)[0];
            await this.send("POST", `/element/${element}/value`, { text: keys.Control + value + keys.Null });
            return;
        }
        await this.send("POST", "/actions", {
            actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }],
        });
        await this.send("DELETE", "/actions");
    }

    async accessible(selector) {
        const element = await this.find(selector);
        return { role: await this.send("GET", `/element/${element}/computedrole`), name: await this.send("GET", `/element/${element}/computedlabel`) };
    }

    setWindowSize(width, height) {
        return this.send("POST", "/window/rect", { width, height });
    }

    switchToFrame(index) {
        return this.send("POST", "/frame", { id: index });
    }

    async screenshot() {
        return Buffer.from(await this.send("GET", "/screenshot"), "base64");
    }
}

async function call(method, url, body) {
    const response = await fetch(url, {
        method,
        headers: { "content-type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok)
        throw new Error(`${method} ${url}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer;
}

module.exports = { Session };
