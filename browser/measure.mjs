// Measures the page beside another page of the reader's choosing, in headless Chromium driven
// over the DevTools protocol, each in a browser of its own with a fresh profile, one after the
// other:
//   node browser/measure.mjs [--page DIR] [--peer URL] [--runs N] [--detail]
// DIR is the packed page (build/web/page, served here by browser/serve.mjs and opened with a
// picture, in English); URL any address of the peer. For each page it reports
// - the bytes fetched on the first visit (as sent, so compressed where the server compressed),
//   counted until the network has been quiet for two seconds;
// - on a second visit, the time from the navigation to the first board frame (our page reports
//   it: Module.stitchFirstFrameMs) and, for both, to the first contentful paint and the load
//   event;
// - whether a reload with the network cut (DevTools' offline mode) still starts;
// - the proportional set size (Pss) of the browser's whole process tree, summed from
//   /proc/PID/smaps_rollup, after the second visit has stood still for five seconds.
// With --runs N each figure is the median of N runs. --detail adds the Pss of each kind of
// Chromium process, the page's WebAssembly memory and its JavaScript heap in use (`--peer
// about:blank` gives the floor an empty page costs). Needs Chromium and Node's ws module
// (Debian's chromium and node-ws; NODE_PATH=/usr/share/nodejs).
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

import { serve } from "./serve.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] ? args[at + 1] : fallback;
};
const pageDir = option("--page", "build/web/page");
const peer = option("--peer", null);
const runs = Math.max(1, Number(option("--runs", 1)) || 1);
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => existsSync(p));
if (!chromium) {
  console.error("measure: no Chromium (scripts/install-deps --web-test installs it)");
  process.exit(2);
}
if (!existsSync(path.join(pageDir, "stitchbook.html"))) {
  console.error(`measure: no packed page in ${pageDir} (./web --build makes one)`);
  process.exit(2);
}
const WebSocket = createRequire(import.meta.url)("ws");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One Chromium with a fresh profile and one tab, driven over its DevTools socket.
class Browser {
  async start() {
    this.profile = mkdtempSync(path.join(os.tmpdir(), "stitchbook-measure-"));
    this.child = spawn(chromium, [
      "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--remote-debugging-port=0", `--user-data-dir=${this.profile}`, "--window-size=540,960",
      "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe"], detached: true });
    const port = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error("Chromium did not start")), 60000);
      this.child.stderr.on("data", (chunk) => {
        text += chunk;
        const found = text.match(/DevTools listening on ws:\/\/[^:]+:(\d+)\//);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
    });
    let target;
    while (!target) {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json().catch(() => []);
      target = list.find((t) => t.type === "page");
      if (!target) await sleep(200);
    }
    this.socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
    await new Promise((resolve) => this.socket.once("open", resolve));
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.socket.on("message", (data) => {
      const message = JSON.parse(data.toString());
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        this.listeners.forEach((listen) => listen(message.method, message.params || {}));
      }
    });
    await this.send("Page.enable");
    await this.send("Runtime.enable");
    await this.send("Network.enable");
    await this.send("Emulation.setDeviceMetricsOverride",
      { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    return result.result ? result.result.value : undefined;
  }

  // Navigates and waits for the load event; answers whether the page came (not an error page).
  async visit(url) {
    const loaded = new Promise((resolve) => {
      const listen = (method) => {
        if (method === "Page.loadEventFired") {
          this.listeners = this.listeners.filter((l) => l !== listen);
          resolve();
        }
      };
      this.listeners.push(listen);
    });
    const result = await this.send("Page.navigate", { url });
    if (result.errorText) return false;
    await Promise.race([loaded, sleep(60000)]);
    return true;
  }

  // The bytes the network delivered from now until it has been quiet for `quietMs`.
  async bytesUntilQuiet(start, quietMs = 2000, limitMs = 60000) {
    let bytes = 0;
    let last = Date.now();
    const listen = (method, params) => {
      if (method === "Network.loadingFinished") {
        bytes += params.encodedDataLength || 0;
        last = Date.now();
      } else if (method === "Network.requestWillBeSent" || method === "Network.dataReceived") {
        last = Date.now();
      }
    };
    this.listeners.push(listen);
    await start();
    const end = Date.now() + limitMs;
    while (Date.now() - last < quietMs && Date.now() < end) await sleep(100);
    this.listeners = this.listeners.filter((l) => l !== listen);
    return bytes;
  }

  // Pss of every process in the browser's process group, in MiB: in all, and by the kind of
  // process (Chromium's --type: renderer, gpu-process, utility, ...; "browser" for the main one).
  pssMiB() {
    let kib = 0;
    const byType = {};
    for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        const group = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[2]);
        if (group !== this.child.pid) continue;
        const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
        const found = rollup.match(/^Pss:\s+(\d+) kB/m);
        if (!found) continue;
        kib += Number(found[1]);
        const type = (readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/) ||
          [null, "browser"])[1];
        byType[type] = (byType[type] || 0) + Number(found[1]) / 1024;
      } catch {
        // gone, or not ours to read
      }
    }
    return { total: kib / 1024, byType };
  }

  async close() {
    await this.send("Browser.close").catch(() => {});
    await sleep(1000);
    try {
      process.kill(-this.child.pid, "SIGKILL");
    } catch {
      // already gone
    }
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

const timings = (browser) => browser.evaluate(`(() => {
  const nav = performance.getEntriesByType("navigation")[0] || {};
  const paint = performance.getEntriesByType("paint").find((p) => p.name === "first-contentful-paint");
  return { load: nav.loadEventEnd || 0, paint: paint ? paint.startTime : 0,
           board: (typeof Module !== "undefined" && Module.stitchFirstFrameMs) || 0 };
})()`);

async function measure(url, ours) {
  const browser = new Browser();
  await browser.start();
  try {
    const bytes = await browser.bytesUntilQuiet(() => browser.visit(url));
    // Our page reports its first board frame; give a second visit the same settling.
    await sleep(1000);
    await browser.visit(url);
    if (ours) {
      const end = Date.now() + 30000;
      while (!(await timings(browser)).board && Date.now() < end) await sleep(100);
    }
    await sleep(1000);
    const second = await timings(browser);
    await sleep(5000);
    const { total: pss, byType } = browser.pssMiB();
    // What the page itself holds: the WebAssembly memory (ours only) and the JavaScript heap.
    const heaps = await browser.evaluate(`({
      wasm: typeof Module !== "undefined" && Module.HEAP8 ? Module.HEAP8.length : 0,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0 })`).catch(() => ({}));
    await browser.send("Network.emulateNetworkConditions",
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    let offline = await browser.visit(url);
    if (offline && ours) {
      const end = Date.now() + 30000;
      while (!(await timings(browser)).board && Date.now() < end) await sleep(100);
      offline = Boolean((await timings(browser)).board);
    }
    return { bytes, ...second, pss, byType, ...heaps, offline };
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const server = await serve(pageDir, 0);
  const ours = `http://127.0.0.1:${server.address().port}/stitchbook.html?open=0:0&lang=en`;
  const pages = [["Stitchbook", ours, true]];
  if (peer) pages.push(["peer", peer, false]);
  const results = {};
  // Alternating, so a busy moment of the machine falls on both.
  for (let run = 0; run < runs; run += 1) {
    for (const [name, url, isOurs] of pages) {
      (results[name] ||= []).push(await measure(url, isOurs));
    }
  }
  server.close();
  const row = (label, pick, format) => `| ${label} | ` +
    pages.map(([name]) => format(median(results[name].map(pick)))).join(" | ") + " |";
  const ms = (v) => (v ? `${v.toFixed(0)} ms` : "–");
  console.log(`| measure (median of ${runs}) | ${pages.map(([name]) => name).join(" | ")} |`);
  console.log(`|---|${pages.map(() => "---").join("|")}|`);
  console.log(row("bytes on the first visit", (r) => r.bytes, (v) => `${(v / 1e6).toFixed(2)} MB`));
  console.log(row("second visit: first board frame", (r) => r.board, ms));
  console.log(row("second visit: first contentful paint", (r) => r.paint, ms));
  console.log(row("second visit: load event", (r) => r.load, ms));
  console.log(row("offline reload starts", (r) => (r.offline ? 1 : 0), (v) => (v ? "yes" : "no")));
  console.log(row("Pss of the browser's processes", (r) => r.pss, (v) => `${v.toFixed(0)} MiB`));
  if (args.includes("--detail")) {
    const mib = (v) => `${v.toFixed(0)} MiB`;
    const types = new Set(pages.flatMap(([name]) => results[name].flatMap((r) => Object.keys(r.byType))));
    for (const type of [...types].sort()) {
      console.log(row(`Pss: ${type}`, (r) => r.byType[type] || 0, mib));
    }
    console.log(row("WebAssembly memory", (r) => (r.wasm || 0) / 1048576, mib));
    console.log(row("JavaScript heap in use", (r) => (r.js || 0) / 1048576, mib));
  }
}

await main();
process.exit(0);
