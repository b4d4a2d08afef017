// The browser build end to end, in headless Chromium driven over the DevTools protocol: load
// the page with a picture open, stitch cells with a touch and the mouse, wait for the auto save
// to reach IndexedDB, reload the page and check that the stitched cells are still stitched (in
// their colour) and the others still empty; then stitch more and reload at once, which must
// keep them too (screenshots, probed where the game reported its cells). On the way: an idle
// page runs few game frames, and the auto save still comes half a minute after the picture
// opened. Then the page as an installed one: the service worker keeps it, so a reload with the
// network cut (DevTools' offline mode, and the server stopped) still plays and keeps progress; a
// new build served is taken at the next start and not before; a switch to Japanese whose CJK
// font cannot be fetched goes on without it and says so, and the next start fetches the font
// and draws its texts with it. Before the browser starts, the precompressed files are
// checked against their originals and the server's choice of them. Every failure names the step
// the run was at and what it waited for.
//   node tests/web/web_e2e.mjs PAGE_DIR OUT_DIR
//   STITCH_E2E_SLOW=2 gives every step twice the time (a slow machine).
// Exit 0: passed; 1: failed; 77: skipped (no web build, or no browser).
import { spawn } from "node:child_process";
import {
  cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync,
} from "node:fs";
import { get as httpGet } from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { brotliDecompressSync, gunzipSync, inflateSync } from "node:zlib";

import { serve } from "../../browser/serve.mjs";

const SKIP = 77;
const [pageDir, outDir] = process.argv.slice(2);
const WIDTH = 540;
const HEIGHT = 960;

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

if (!pageDir || !existsSync(path.join(pageDir, "stitchbook.html"))) {
  skip(`no browser build in ${pageDir} (./test --web or ./web --build makes one)`);
}
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => existsSync(p));
if (!chromium) {
  skip("no Chromium on this machine (scripts/install-deps --web-test installs it)");
}
let WebSocket;
try {
  // Debian's node-ws lives in /usr/share/nodejs, which NODE_PATH names.
  WebSocket = createRequire(import.meta.url)("ws");
} catch {
  skip("no WebSocket module for Node (Debian's node-ws, with NODE_PATH=/usr/share/nodejs)");
}
mkdirSync(outDir, { recursive: true });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- what the run is doing, and how it ends ------------------------------------------------------

// Every wait names the step it belongs to, so a failure says where the run was and what it was
// waiting for instead of ending in a bare stack trace.
let step = "starting";
const begin = (what) => {
  step = what;
};
const describe = (error) => (error && error.message) || String(error);

// How long a step may take, scaled for slow machines with STITCH_E2E_SLOW (e.g. 2).
const SLOW = Math.max(1, Number(process.env.STITCH_E2E_SLOW) || 1);
const seconds = (s) => s * SLOW;
// How many game frames a second a still page may run: its timers wake it now and then, a page
// that runs a game frame on every browser frame runs 60.
const IDLE_GAME_FRAMES_PER_SECOND = 1;

// --- the browser and its protocol -------------------------------------------------------------

// Chromium with its own profile, in a process group of its own so that closing it waits for its
// helper processes too (they write to the profile after the main process has gone).
class Browser {
  constructor(profile) {
    const args = [
      "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0",
      `--user-data-dir=${profile}`, `--window-size=${WIDTH},${HEIGHT}`, "about:blank",
    ];
    const child = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
    this.child = child;
    this.exited = new Promise((resolve) => child.once("exit", (code, signal) => {
      this.exitReason = signal || `code ${code}`;
      resolve();
    }));
    // Whatever ends this script, Chromium's processes go with it.
    this.onExit = () => this.signal("SIGKILL");
    process.on("exit", this.onExit);
    let text = "";
    this.stderrTail = () => text.slice(-2000);
    const limit = seconds(60);
    this.started = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(
        `Chromium printed no DevTools address within ${limit} s:\n${this.stderrTail()}`)), limit * 1000);
      child.on("error", (error) => {
        clearTimeout(timer);
        reject(new Error(`Chromium could not be started: ${describe(error)}`));
      });
      child.stderr.on("data", (chunk) => {
        text = (text + chunk).slice(-20000);
        const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (found) {
          clearTimeout(timer);
          this.port = new URL(found[1]).port;
          resolve();
        }
      });
      this.exited.then(() => {
        clearTimeout(timer);
        reject(new Error(`Chromium exited (${this.exitReason}):\n${this.stderrTail()}`));
      });
    });
  }

  signal(name) {
    try {
      process.kill(-this.child.pid, name);
      return true;
    } catch {
      return false;  // the group is gone
    }
  }

  async groupGone(ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (!this.signal(0)) return true;
      await sleep(100);
    }
    return false;
  }

  // Asks Chromium to close (it writes its profile), then makes sure no process of its group is
  // left, harder each time.
  async close(page) {
    if (page && !page.closed) {
      await page.send("Browser.close", {}, 10).catch(() => {});
    }
    await Promise.race([this.exited, sleep(10000)]);
    if (!(await this.groupGone(5000))) {
      this.signal("SIGTERM");
      if (!(await this.groupGone(10000))) {
        this.signal("SIGKILL");
        await this.groupGone(5000);
      }
    }
    process.off("exit", this.onExit);
  }
}

class Page {
  static async open(browser) {
    // The first tab can be listed a moment after the DevTools address is printed.
    const end = Date.now() + seconds(30) * 1000;
    let target;
    let last = "no answer";
    while (!target && Date.now() < end) {
      try {
        const targets = await (await fetch(`http://127.0.0.1:${browser.port}/json/list`)).json();
        target = targets.find((t) => t.type === "page");
        last = `targets: ${JSON.stringify(targets.map((t) => t.type))}`;
      } catch (error) {
        last = describe(error);
      }
      if (!target) await sleep(200);
    }
    if (!target) throw new Error(`Chromium listed no page to drive (${last})`);
    const socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
    const page = new Page(socket, browser);
    await new Promise((resolve, reject) => {
      socket.once("open", resolve);
      socket.once("close", () => reject(new Error(`the DevTools connection did not open: ${page.closed}`)));
    });
    return page;
  }

  constructor(socket, browser) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    // The page's console, each line with the script context (document) that wrote it: a page
    // being left still logs while the next one loads.
    this.log = [];
    this.context = null;
    this.mainFrame = null;
    this.contextWaiters = [];
    this.closed = null;
    socket.on("message", (data) => this.onMessage(data));
    // An error is followed by "close"; without a listener it would end the script unexplained.
    socket.on("error", (error) => {
      this.closed = `connection error: ${describe(error)}`;
    });
    socket.on("close", (code) => this.fail(this.closed || `the DevTools connection closed (${code})`));
    browser.exited.then(() => this.fail(`Chromium exited (${browser.exitReason})`));
  }

  // Everything still waiting for an answer fails with the reason.
  fail(reason) {
    if (!this.closed) this.closed = reason;
    for (const [, { reject, method }] of this.pending) {
      reject(new Error(`${reason} while waiting for ${method}`));
    }
    this.pending.clear();
  }

  onMessage(data) {
    let message;
    try {
      message = JSON.parse(data.toString());
    } catch (error) {
      this.log.push({ context: null, text: `[test] an unreadable DevTools message: ${describe(error)}` });
      return;
    }
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      clearTimeout(waiting.timer);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${JSON.stringify(message.error)}`));
      else waiting.resolve(message.result);
      return;
    }
    const params = message.params || {};
    if (message.method === "Runtime.consoleAPICalled") {
      const text = (params.args || []).map((a) => a.value ?? a.description ?? "").join(" ");
      this.log.push({ context: params.executionContextId, time: params.timestamp, text });
    } else if (message.method === "Runtime.exceptionThrown") {
      this.log.push({
        context: params.exceptionDetails?.executionContextId ?? this.context,
        time: params.timestamp,
        text: `[exception] ${JSON.stringify(params.exceptionDetails).slice(0, 500)}`,
      });
    } else if (message.method === "Fetch.requestPaused") {
      // A request held by Fetch.enable: whoever set onRequestPaused answers it, else it goes on.
      if (this.onRequestPaused) this.onRequestPaused(params);
      else this.send("Fetch.continueRequest", { requestId: params.requestId }).catch(() => {});
    } else if (message.method === "Runtime.executionContextCreated") {
      const context = params.context;
      if (context.auxData?.isDefault && (!this.mainFrame || context.auxData.frameId === this.mainFrame)) {
        this.context = context.id;
        this.contextWaiters.splice(0).forEach((wake) => wake());
      }
    }
  }

  send(method, params = {}, timeoutSeconds = seconds(60)) {
    if (this.closed) return Promise.reject(new Error(`${this.closed}; cannot send ${method}`));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`no answer to ${method} within ${timeoutSeconds} s`));
      }, timeoutSeconds * 1000);
      this.pending.set(id, { resolve, reject, method, timer });
      this.socket.send(JSON.stringify({ id, method, params }), (error) => {
        if (error && this.pending.delete(id)) {
          clearTimeout(timer);
          reject(new Error(`${method} could not be sent: ${describe(error)}`));
        }
      });
    });
  }

  // The value of `expression` in the current document (not one being left).
  async evaluate(expression, options = {}) {
    const result = await this.send("Runtime.evaluate", {
      expression, returnByValue: true, contextId: this.context ?? undefined, ...options,
    });
    if (result.exceptionDetails) {
      throw new Error(`the page threw evaluating ${expression.slice(0, 80)}: ` +
        `${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // Polls `expression` until it is true. A document that goes away between the polls (a
  // navigation) is polled again in the next one.
  async waitFor(what, expression, timeoutSeconds) {
    const end = Date.now() + timeoutSeconds * 1000;
    let last = "it stayed false";
    while (Date.now() < end) {
      try {
        if (await this.evaluate(expression)) return;
      } catch (error) {
        if (this.closed) throw error;
        last = describe(error);
      }
      await sleep(100);
    }
    throw new Error(`timed out after ${timeoutSeconds} s waiting for ${what} (${expression}: ${last})`);
  }

  // Navigates and resolves with the new document's script context.
  async navigate(url) {
    const before = this.context;
    const arrived = new Promise((resolve) => {
      const check = () => (this.context !== before ? resolve() : this.contextWaiters.push(check));
      this.contextWaiters.push(check);
    });
    const result = await this.send("Page.navigate", { url });
    if (result.errorText) throw new Error(`the page could not be loaded: ${result.errorText}`);
    const limit = seconds(30);
    await withTimeout(arrived, limit * 1000,
      () => `the new document got no script context within ${limit} s`);
    return this.context;
  }

  // The console lines of one document.
  lines(context = this.context) {
    return this.log.filter((l) => l.context === context).map((l) => l.text);
  }

  // Waits until the page has drawn `count` more animation frames (the browser's frames, which
  // come whether or not the game has work).
  async frames(count) {
    await this.evaluate(
      `new Promise((done) => { let n = ${count}; const step = () => ` +
        `(--n <= 0 ? done(true) : requestAnimationFrame(step)); requestAnimationFrame(step); })`,
      { awaitPromise: true });
  }

  // Input in screen pixels from the bottom-left corner, as the game reports them. A press and
  // its release are animation frames apart, so they land in different game frames however slow
  // the machine is.
  async click(x, y) {
    const where = { x, y: HEIGHT - y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...where, button: "none" });
    await this.frames(2);
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...where });
    await this.frames(3);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...where });
    await this.frames(3);
  }

  async touch(x, y) {
    const points = [{ x, y: HEIGHT - y, id: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await this.frames(3);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await this.frames(3);
  }

  // The page as shown once the browser has drawn two more frames.
  async screenshot(name) {
    await this.frames(2);
    const shot = await this.send("Page.captureScreenshot", { format: "png" });
    const bytes = Buffer.from(shot.data, "base64");
    writeFileSync(path.join(outDir, name), bytes);
    return decodePng(bytes);
  }
}

// --- reading the screenshots and the reported layout ---------------------------------------------

// An 8-bit RGB or RGBA PNG (what Chromium writes) as rows of pixels, top row first.
function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("ascii", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels) throw new Error("unexpected PNG format");
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width, height,
    // The colour at (x, y) from the bottom-left.
    at(x, yUp) {
      const px = Math.min(width - 1, Math.max(0, Math.round(x)));
      const py = Math.min(height - 1, Math.max(0, height - 1 - Math.round(yUp)));
      const i = py * stride + px * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

// The last complete block of "Layout:" lines the game logged.
function lastLayout(log) {
  let now = null;
  let last = null;
  for (const line of log) {
    const words = line.trim().split(/\s+/);
    const at = words.indexOf("Layout:");
    if (at < 0) continue;
    const [kind, ...rest] = words.slice(at + 1);
    if (kind === "screen") now = { rows: [], colours: [] };
    if (!now) continue;
    if (kind === "board") {
      const [w, h, x, y, step] = rest.map(Number);
      Object.assign(now, { w, h, x, y, step });
    } else if (kind === "row") {
      now.rows.push(rest.slice(1).map((c) => (c === "-" ? -1 : Number(c))));
    } else if (kind === "colour") {
      const [index, , x, y, w, h] = rest;
      now.colours[Number(index)] = { x: +x + +w / 2, y: +y + +h / 2 };
    } else if (kind === "end") {
      last = now;
      now = null;
    }
  }
  return last;
}

async function waitForLayout(page, timeoutSeconds) {
  const end = Date.now() + timeoutSeconds * 1000;
  while (Date.now() < end) {
    const layout = lastLayout(page.lines());
    if (layout && layout.rows.length) return layout;
    await sleep(200);
  }
  throw new Error(`the game reported no board layout within ${timeoutSeconds} s; its last lines:\n` +
    page.lines().slice(-40).join("\n"));
}

// Retries `attempt` (which answers { ok, detail }) until it holds or the time is up: a slow
// machine may need a few more frames to show a state, a wrong state stays wrong.
async function settle(timeoutSeconds, attempt) {
  const end = Date.now() + timeoutSeconds * 1000;
  let result = await attempt();
  while (!result.ok && Date.now() < end) {
    await sleep(250);
    result = await attempt();
  }
  return result;
}

function withTimeout(promise, ms, message) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message())), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// --- the served files ----------------------------------------------------------------------------

function pageFiles(dir, prefix = "") {
  return readdirSync(path.join(dir, prefix), { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? pageFiles(dir, path.join(prefix, entry.name)) : [path.join(prefix, entry.name)]);
}

// A GET answered as sent: Node's own fetch would undo the encoding.
function rawGet(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === null ? {} : { "Accept-Encoding": acceptEncoding };
    httpGet(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

// Every .br and .gz beside a file decodes to it, and the server sends the form the request
// accepts, says so, and says that the answer depends on it; files named by their content are
// kept for long, the page is asked for again.
async function checkServedFiles(dir, base, check) {
  begin("checking the precompressed files and the server's choice of them");
  const names = pageFiles(dir).filter((n) => !n.endsWith(".br") && !n.endsWith(".gz"));
  const wrong = [];
  let decoded = 0;
  for (const name of names) {
    const original = readFileSync(path.join(dir, name));
    for (const [suffix, decode] of [[".br", brotliDecompressSync], [".gz", gunzipSync]]) {
      const file = path.join(dir, name + suffix);
      if (!existsSync(file)) continue;
      if (decode(readFileSync(file)).equals(original)) decoded += 1;
      else wrong.push(name + suffix);
    }
  }
  check(decoded >= 8 && wrong.length === 0,
    `the .br and .gz files decode to their originals (${decoded} do` +
    `${wrong.length ? "; these do not: " + wrong.join(", ") : ""})`);
  const wasm = names.find((n) => /^stitchbook\.[0-9a-f]{10}\.wasm$/.test(n));
  check(Boolean(wasm), `the code has a name made from its content (${wasm})`);
  if (!wasm) return;
  const original = readFileSync(path.join(dir, wasm));
  const cases = [
    ["gzip, deflate, br", "br"], ["gzip", "gzip"], ["br;q=0, gzip;q=0.5", "gzip"],
    ["identity", undefined], [null, undefined], ["*", "br"],
  ];
  for (const [accept, want] of cases) {
    const { headers, body } = await rawGet(base + wasm, accept);
    const decode = { br: brotliDecompressSync, gzip: gunzipSync }[headers["content-encoding"]];
    const same = (decode ? decode(body) : body).equals(original);
    check(headers["content-encoding"] === want && same &&
      /accept-encoding/i.test(headers.vary || "") && /immutable/.test(headers["cache-control"] || ""),
      `Accept-Encoding ${JSON.stringify(accept)} gets ${want || "the file as it is"} ` +
      `(got ${headers["content-encoding"] || "none"}, vary ${headers.vary}, ` +
      `cache ${headers["cache-control"]}, ${same ? "the same bytes" : "other bytes"} once decoded)`);
  }
  const html = await rawGet(base + "stitchbook.html", "br");
  check(/no-cache/.test(html.headers["cache-control"] || ""),
    `the page itself is asked for again every time (${html.headers["cache-control"]})`);
}

// Whether the button of `name` in the game's last reported layout: { x, y, w, h }, or null.
function reportedButton(log, name) {
  let found = null;
  for (const line of log) {
    const words = line.trim().split(/\s+/);
    const at = words.indexOf("Layout:");
    if (at >= 0 && words[at + 1] === "button" && words[at + 2] === name) {
      const [x, y, w, h] = words.slice(at + 3, at + 7).map(Number);
      found = { x, y, w, h };
    }
  }
  return found;
}

// The pixels of `rect` (bottom-left origin) in `shot` that stand out from its most common
// colour (the button's face): the label's ink.
function inkIn(shot, rect) {
  const counts = new Map();
  const colours = [];
  for (let y = rect.y + 2; y < rect.y + rect.h - 2; y += 1) {
    for (let x = rect.x + 2; x < rect.x + rect.w - 2; x += 1) {
      const c = shot.at(x, y);
      colours.push(c);
      const key = c.join(",");
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  }
  const face = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(",").map(Number);
  return colours.map((c) => distance(c, face) > 60);
}

// --- the run --------------------------------------------------------------------------------------

async function loadGame(page, url, which) {
  begin(`loading the page (${which})`);
  const started = Date.now();
  await page.navigate(url);
  begin(`waiting for the game to start (${which})`);
  await page.waitFor("the game's runtime to start",
    "typeof Module !== 'undefined' && Module.calledRun === true", seconds(90));
  begin(`waiting for the board's layout (${which})`);
  const layout = await waitForLayout(page, seconds(60));
  const firstFrameMs = await page.evaluate("Module.stitchFirstFrameMs || 0");
  return { layout, context: page.context, seconds: (Date.now() - started) / 1000, firstFrameMs };
}

async function run(page, url, check, site) {
  begin("setting up the page");
  await page.send("Page.enable");
  const tree = await page.send("Page.getFrameTree");
  page.mainFrame = tree.frameTree.frame.id;
  await page.send("Runtime.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
    { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

  const first = await loadGame(page, url, "first start");
  console.log(`The page started in ${first.seconds.toFixed(1)} s (first frame drawn ` +
    `${(first.firstFrameMs / 1000).toFixed(1)} s after the page was asked for)`);
  const before = await page.screenshot("web-before.png");

  // A few cells of the colour with the most cells: the first by touch, the rest by mouse.
  begin("stitching cells");
  const layout = first.layout;
  const counts = [];
  layout.rows.forEach((row) => row.forEach((want) => {
    if (want >= 0) counts[want] = (counts[want] || 0) + 1;
  }));
  const wanted = counts.indexOf(Math.max(...counts.filter((n) => n !== undefined)));
  const targets = [];
  layout.rows.forEach((row, cy) => row.forEach((want, cx) => {
    if (want === wanted && targets.length < 6) targets.push([cx, cy]);
  }));
  check(targets.length >= 3, `the picture has cells to stitch (${targets.length} of colour ${wanted})`);
  const colour = layout.colours[wanted];
  if (targets.length === 0 || !colour) {
    throw new Error(`the reported layout has no cells or no button for colour ${wanted}`);
  }
  const persistedBeforeStitching = await page.evaluate("Module.stitchPersisted");
  await page.touch(colour.x, colour.y);
  const cellX = (cx) => layout.x + cx * layout.step;
  const cellY = (cy) => layout.y + cy * layout.step;
  await page.touch(cellX(targets[0][0]), cellY(targets[0][1]));
  for (const [cx, cy] of targets.slice(1)) {
    await page.click(cellX(cx), cellY(cy));
  }
  // The crosses' short animation ends (a second at 60 frames a second).
  begin("checking the stitched cells");
  await page.frames(90);
  let stitched;
  const changedCheck = await settle(seconds(10), async () => {
    stitched = await page.screenshot("web-stitched.png");
    const changed = targets.filter(([cx, cy]) =>
      distance(before.at(cellX(cx), cellY(cy)), stitched.at(cellX(cx), cellY(cy))) > 40);
    return { ok: changed.length === targets.length, detail: `${changed.length} of ${targets.length}` };
  });
  check(changedCheck.ok, `stitching changes every tapped cell (${changedCheck.detail})`);

  // A page with nothing to do runs almost no game frames while the browser goes on drawing its
  // own: input and the game's own timers wake it, where a game frame on every browser frame
  // would be 60 a second. The first second may still hold the end of the crosses' animation and
  // a late frame or two on a busy machine, so the count starts after it and is judged as a rate
  // over a longer still stretch: at most one game frame a second, far below the 60 of a page
  // that draws every frame. Both counts are read inside the page, so a slow DevTools round trip
  // does not stretch the window. The next long timer, the auto save, still comes on time (below).
  begin("watching the page stand idle");
  const idle = await page.evaluate(
    "new Promise((done) => { const frames = () => Module.stitchLogicFrames || 0; " +
    "const t0 = performance.now(); let from = -1, start = 0, browser = 0; " +
    "const tick = (t) => { if (from < 0) { if (t - t0 >= 1000) { from = frames(); start = t; } } " +
    "else { browser += 1; if (t - start >= 6000) { return done({ game: frames() - from, browser, " +
    "seconds: (t - start) / 1000 }); } } requestAnimationFrame(tick); }; " +
    "requestAnimationFrame(tick); })", { awaitPromise: true });
  const allowedIdleFrames = Math.floor(idle.seconds * IDLE_GAME_FRAMES_PER_SECOND);
  console.log(`Idle: ${idle.game} game frames while the browser drew ${idle.browser} in ` +
    `${idle.seconds.toFixed(1)} s of stillness (after the first second)`);
  check(idle.browser >= 4 * idle.seconds && idle.game <= allowedIdleFrames,
    `an idle page runs few game frames (${idle.game} game frames while the browser drew ` +
    `${idle.browser} in ${idle.seconds.toFixed(1)} s after the first still second; at most ` +
    `${allowedIdleFrames} expected, ${IDLE_GAME_FRAMES_PER_SECOND} a second, and at least ` +
    `${Math.ceil(4 * idle.seconds)} browser frames to tell)`);

  // The game saves on its own every half minute of real time while a picture is open; the page
  // copies the data folder to IndexedDB after it.
  begin("waiting for the auto save and its copy to IndexedDB");
  const saveEnd = Date.now() + seconds(60) * 1000;
  let saveLine;
  while (!(saveLine = page.log.find((l) => l.context === first.context && l.text.includes("Auto save")))) {
    if (Date.now() > saveEnd) {
      throw new Error(`the game did not save on its own within ${seconds(60)} s of the picture opening`);
    }
    await sleep(200);
  }
  await page.waitFor("the auto save's copy to reach IndexedDB",
    `!Module.stitchCopyPending() && Module.stitchPersisted > ${persistedBeforeStitching}`, seconds(30));
  const opened = page.log.find((l) => l.context === first.context && l.text.includes("Layout: screen"));
  const saveAfter = (saveLine.time - opened.time) / 1000;
  check(saveAfter >= 25 && saveAfter <= 30 + 15 * SLOW,
    `the game saved on its own on time, half a minute after the picture opened ` +
    `(${saveAfter.toFixed(1)} s)`);

  const second = await loadGame(page, url, "after a reload");
  console.log(`After the reload the board was drawn in ${second.seconds.toFixed(1)} s`);
  begin("checking the stitches after the reload");
  const l2 = second.layout;
  // Kept: each cell looks as it did once stitched (its cross in the cell's colour), not like
  // the empty square it was before.
  const at2 = (shot, cx, cy) => shot.at(l2.x + cx * l2.step, l2.y + cy * l2.step);
  const untouched = [];
  layout.rows.forEach((row, cy) => row.forEach((want, cx) => {
    if (want >= 0 && !targets.some(([tx, ty]) => tx === cx && ty === cy)) untouched.push([cx, cy]);
  }));
  let keptDetail = "";
  let emptyDetail = "";
  await settle(seconds(10), async () => {
    const reloaded = await page.screenshot("web-reloaded.png");
    const kept = targets.filter(([cx, cy]) =>
      distance(at2(reloaded, cx, cy), stitched.at(cellX(cx), cellY(cy))) < 40 &&
      distance(at2(reloaded, cx, cy), before.at(cellX(cx), cellY(cy))) > 40);
    // The page comes back with the colour it was left with, so the cells not stitched look as
    // they did with that colour chosen (its cells marked), not as on the first frame.
    const stillEmpty = untouched.filter(([cx, cy]) =>
      distance(at2(reloaded, cx, cy), stitched.at(cellX(cx), cellY(cy))) <= 40);
    keptDetail = `${kept.length} of ${targets.length}`;
    emptyDetail = `${stillEmpty.length} of ${untouched.length}`;
    return { ok: kept.length === targets.length && stillEmpty.length === untouched.length };
  });
  check(keptDetail === `${targets.length} of ${targets.length}`,
    `the stitches are still there after a reload (${keptDetail})`);
  check(emptyDetail === `${untouched.length} of ${untouched.length}`,
    `the cells not stitched are still empty after a reload (${emptyDetail})`);

  // Leaving the page saves too: more cells, then a reload at once, with no auto save between.
  begin("stitching more cells before leaving the page");
  const more = [];
  l2.rows.forEach((row, cy) => row.forEach((want, cx) => {
    if (want === wanted && more.length < 3 && !targets.some(([tx, ty]) => tx === cx && ty === cy)) {
      more.push([cx, cy]);
    }
  }));
  const colour2 = l2.colours[wanted];
  await page.touch(colour2.x, colour2.y);
  for (const [cx, cy] of more) {
    await page.click(l2.x + cx * l2.step, l2.y + cy * l2.step);
  }
  await page.frames(90);
  const stitchedMore = await page.screenshot("web-stitched-more.png");
  const persistedBefore = await page.evaluate("Module.stitchPersisted");
  const third = await loadGame(page, url, "after leaving at once");
  begin("checking the stitches made just before leaving");
  const l3 = third.layout;
  const keptMore = await settle(seconds(10), async () => {
    const reloadedAgain = await page.screenshot("web-reloaded-again.png");
    const kept = more.filter(([cx, cy]) => {
      const here = reloadedAgain.at(l3.x + cx * l3.step, l3.y + cy * l3.step);
      return distance(here, stitchedMore.at(l2.x + cx * l2.step, l2.y + cy * l2.step)) < 40 &&
        distance(here, before.at(cellX(cx), cellY(cy))) > 40;
    });
    return { ok: kept.length === more.length, detail: `${kept.length} of ${more.length}` };
  });
  check(keptMore.ok,
    `stitches made just before leaving the page are kept (${keptMore.detail}; ` +
    `${persistedBefore} copies to IndexedDB before)`);
  await installedPage(page, url, check, site, { l3, more, before, cellX, cellY, wanted });
  // The page's own sounds (Ogg Vorbis, not the desktop's WAV) load and decode.
  const sounds = page.log.filter((l) => l.text.includes("[warning] Sound"));
  check(sounds.length === 0,
    `the page's sounds load${sounds.length ? ":\n" + sounds.map((l) => l.text).join("\n") : ""}`);
  const errors = page.log.filter((l) => l.text.includes("[error]") || l.text.includes("[exception]"));
  check(errors.length === 0,
    `no errors in the page's log${errors.length ? ":\n" + errors.map((l) => l.text).join("\n") : ""}`);
}


// The page as an installed one: offline, a new build, a script's font fetched.
async function installedPage(page, url, check, site, seen) {
  begin("waiting for the service worker to keep the page");
  await page.waitFor("the service worker to control the page",
    "navigator.serviceWorker && navigator.serviceWorker.controller !== null", seconds(60));
  const build = await page.evaluate("STITCH_PAGE.build");

  // Offline: DevTools cuts the page's network and the server goes too.
  begin("reloading with the network cut");
  await page.send("Network.enable");
  await page.send("Network.emulateNetworkConditions",
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await site.stop();
  const offline = await loadGame(page, url, "offline");
  const l4 = offline.layout;
  const shotAt = (shot, l, cx, cy) => shot.at(l.x + cx * l.step, l.y + cy * l.step);
  const offlineShot = await page.screenshot("web-offline.png");
  const keptOffline = seen.more.filter(([cx, cy]) =>
    distance(shotAt(offlineShot, l4, cx, cy), seen.before.at(seen.cellX(cx), seen.cellY(cy))) > 40);
  check(keptOffline.length === seen.more.length,
    `offline, the page starts from its kept copy with the progress kept ` +
    `(${keptOffline.length} of ${seen.more.length} stitches)`);
  // And it plays: a cell of another colour (the first one's may all be stitched by now).
  const other = l4.colours.findIndex((c, i) => c && i !== seen.wanted);
  const cell = [];
  l4.rows.forEach((row, cy) => row.forEach((want, cx) => {
    if (want === other && !cell.length) cell.push(cx, cy);
  }));
  if (cell.length) {
    await page.touch(l4.colours[other].x, l4.colours[other].y);
    const chosen = await page.screenshot("web-offline-chosen.png");
    // A held press answers before the release: the cell shows its stitch a few frames after
    // the button went down.
    const where = { x: l4.x + cell[0] * l4.step, y: HEIGHT - (l4.y + cell[1] * l4.step) };
    await page.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...where, button: "none" });
    await page.frames(2);
    await page.send("Input.dispatchMouseEvent",
      { type: "mousePressed", ...where, button: "left", clickCount: 1 });
    const held = await settle(seconds(5), async () => {
      const shot = await page.screenshot("web-offline-held.png");
      return { ok: distance(shotAt(shot, l4, cell[0], cell[1]), shotAt(chosen, l4, cell[0], cell[1])) > 40 };
    });
    check(held.ok, "a held press shows its stitch before the button is released");
    await page.send("Input.dispatchMouseEvent",
      { type: "mouseReleased", ...where, button: "left", clickCount: 1 });
    await page.frames(3);
    const played = await settle(seconds(10), async () => {
      const shot = await page.screenshot("web-offline-stitched.png");
      return { ok: distance(shotAt(shot, l4, cell[0], cell[1]), shotAt(chosen, l4, cell[0], cell[1])) > 40 };
    });
    check(played.ok, `offline, a tapped cell is stitched (colour ${other})`);
  } else {
    check(false, "offline, the picture has a second colour to stitch");
  }
  await page.send("Network.emulateNetworkConditions",
    { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // A new build on the server: the open page goes on with its own; the next start takes it.
  begin("serving a new build");
  const newBuild = `${build.slice(0, 4)}0new00`.slice(0, build.length);
  const newDir = mkdtempSync(path.join(os.tmpdir(), "stitchbook-web-e2e-build-"));
  site.cleanups.push(() => rmSync(newDir, { recursive: true, force: true }));
  cpSync(site.dir, newDir, { recursive: true });
  for (const name of ["stitchbook.html", "index.html", "sw.js"]) {
    const file = path.join(newDir, name);
    writeFileSync(file, readFileSync(file, "utf8").split(build).join(newBuild));
    rmSync(`${file}.br`, { force: true });
    rmSync(`${file}.gz`, { force: true });
  }
  await site.start(newDir);
  const playing = page.context;
  await sleep(3000);
  const stillOld = await page.evaluate("STITCH_PAGE.build");
  check(stillOld === build && page.context === playing,
    `the open page goes on with its build while a new one is served (${stillOld})`);
  const fresh = await loadGame(page, url, "the next start after a new build");
  const taken = await page.evaluate("STITCH_PAGE.build");
  check(taken === newBuild, `the next start takes the new build (${taken}, was ${build})`);
  const freshShot = await page.screenshot("web-new-build.png");
  const keptFresh = seen.more.filter(([cx, cy]) => distance(shotAt(freshShot, fresh.layout, cx, cy),
    seen.before.at(seen.cellX(cx), seen.cellY(cy))) > 40);
  check(keptFresh.length === seen.more.length,
    `the new build keeps the progress (${keptFresh.length} of ${seen.more.length} stitches)`);

  // Japanese: the menu's texts need the CJK font, which is not in the first load.
  begin("switching to Japanese");
  const menuUrl = (lang) => url.replace(/open=[^&]*&/, "").replace(/lang=[a-z]+/, `lang=${lang}`);
  await page.navigate(menuUrl("en"));
  await page.waitFor("the English menu", "typeof Module !== 'undefined' && Module.calledRun === true",
    seconds(90));
  // The first start in the menu shows the how-to-play pages over it; their skip button's label
  // is a text of the table (the menu's collections button's, once they are gone).
  const labelled = () => reportedButton(page.lines(), "help-skip") ||
    reportedButton(page.lines(), "collections");
  let english = null;
  await settle(seconds(30), async () => {
    english = labelled();
    return { ok: Boolean(english) };
  });
  check(Boolean(english), "the menu reports a button with a label");
  if (!english) return;
  await page.frames(30);
  const englishInk = inkIn(await page.screenshot("web-menu-en.png"), english);

  // The CJK font's request fails (past the service worker, so the network answers): the wait
  // for it ends, both the page and the game say so, and the menu goes on with the fonts it has.
  begin("failing the CJK font's fetch");
  let refused = 0;
  page.onRequestPaused = (params) => {
    refused += 1;
    page.send("Fetch.failRequest", { requestId: params.requestId, errorReason: "ConnectionRefused" })
      .catch(() => {});
  };
  await page.send("Network.setBypassServiceWorker", { bypass: true });
  await page.send("Fetch.enable", { patterns: [{ urlPattern: "*NotoSansCJK*" }] });
  await page.navigate(menuUrl("ja"));
  await page.waitFor("the CJK font's fetch to fail",
    "typeof Module !== 'undefined' && Array.isArray(Module.stitchFontsFailed) && " +
    "Module.stitchFontsFailed.some((n) => n.startsWith('NotoSansCJK'))", seconds(60));
  let said = { page: false, game: false };
  await settle(seconds(10), async () => {
    const lines = page.lines();
    said = {
      page: lines.some((l) => /^Stitchbook: the font NotoSansCJK\S* could not be fetched/.test(l)),
      game: lines.some((l) => /Text: the font \S*NotoSansCJK\S* could not be fetched/.test(l)),
    };
    return { ok: said.page && said.game };
  });
  check(refused > 0 && said.page && said.game,
    `a failed font fetch ends its wait and is logged (${refused} refused; the page ` +
    `${said.page ? "said so" : "was silent"}, the game ${said.game ? "said so" : "was silent"})`);
  const framesFailed = await page.evaluate("Module.stitchLogicFrames || 0");
  let fallback = null;
  await settle(seconds(30), async () => {
    fallback = labelled();
    return { ok: Boolean(fallback) };
  });
  await page.click(WIDTH / 2, HEIGHT / 2);
  const goesOn = await page.evaluate(`(Module.stitchLogicFrames || 0) > ${framesFailed}`);
  const fetchedAnyway = await page.evaluate(
    "Module.stitchFontsFetched.some((n) => n.startsWith('NotoSansCJK'))");
  check(Boolean(fallback) && goesOn && !fetchedAnyway,
    "without its font the Japanese menu still lays out its buttons and answers input");
  await page.send("Fetch.disable");
  await page.send("Network.setBypassServiceWorker", { bypass: false });
  page.onRequestPaused = null;

  // The next start asks again, and the font comes.
  begin("switching to Japanese");
  await page.navigate(menuUrl("ja"));
  await page.waitFor("the CJK font to be fetched",
    "typeof Module !== 'undefined' && Array.isArray(Module.stitchFontsFetched) && " +
    "Module.stitchFontsFetched.some((n) => n.startsWith('NotoSansCJK'))", seconds(60));
  const framesThen = await page.evaluate("Module.stitchLogicFrames || 0");
  await page.waitFor("a frame after the font came", `(Module.stitchLogicFrames || 0) > ${framesThen}`,
    seconds(10));
  let japanese = null;
  await settle(seconds(30), async () => {
    japanese = labelled();
    return { ok: Boolean(japanese) };
  });
  await page.frames(30);
  const japaneseInk = japanese ? inkIn(await page.screenshot("web-menu-ja.png"), japanese) : [];
  const inked = japaneseInk.filter(Boolean).length;
  const differing = japaneseInk.filter((ink, i) => ink !== englishInk[i]).length;
  check(inked > 40 && differing > 40,
    `in Japanese the button's label has ink of its own (${inked} ink pixels, ` +
    `${differing} differ from the English label)`);
}

async function main() {
  let failures = 0;
  const check = (ok, what) => {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok) failures += 1;
  };
  let browser = null;
  let page = null;
  let server = null;
  let profile = null;
  let site = null;
  // Anything that escapes the steps (an error in an event handler, a promise nobody waits for)
  // still ends the run with its step named and the browser closed.
  let ending = null;
  const finish = async () => {
    if (ending) return ending;
    ending = (async () => {
      begin("closing the browser");
      try {
        if (page) {
          writeFileSync(path.join(outDir, "web-console.log"), page.log.map((l) => l.text).join("\n") + "\n");
        }
        if (browser) await browser.close(page);
        if (server) server.close();
        for (const cleanup of site ? site.cleanups : []) cleanup();
      } catch (error) {
        console.log(`note: closing the browser and the server went wrong: ${describe(error)}`);
      }
      if (profile) {
        try {
          rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        } catch (error) {
          // A leftover temporary profile is worth a line, not a failed run.
          console.log(`note: the browser profile ${profile} could not be removed: ${describe(error)}`);
        }
      }
      console.log(failures === 0 ? "web e2e: passed" : `web e2e: ${failures} check(s) failed`);
      process.exit(failures === 0 ? 0 : 1);
    })();
    return ending;
  };
  const unexpected = (error) => {
    console.log(`FAILED while ${step}: ${error && error.stack ? error.stack : error}`);
    failures += 1;
    finish();
  };
  process.on("uncaughtException", unexpected);
  process.on("unhandledRejection", unexpected);
  // The whole run ends here with its step named, well before ctest's own time limit.
  const limit = seconds(360);
  const watchdog = setTimeout(() => {
    console.log(`FAILED: the run took over ${limit} s; it was ${step}`);
    failures += 1;
    finish();
  }, limit * 1000);
  watchdog.unref();

  try {
    begin("starting the page server and Chromium");
    profile = mkdtempSync(path.join(os.tmpdir(), "stitchbook-web-e2e-"));
    server = await serve(pageDir, 0);
    const port = server.address().port;
    const base = `http://127.0.0.1:${port}/`;
    await checkServedFiles(pageDir, base, check);
    // The server can stop (the network cut) and come back on the same address with another
    // build.
    site = {
      dir: pageDir,
      cleanups: [],
      stop: () => new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
      start: async (dir) => {
        server = await serve(dir, port);
      },
    };
    const url = `${base}stitchbook.html?open=0:0&report-layout&lang=en`;
    browser = new Browser(profile);
    await browser.started;
    begin("connecting to Chromium's page");
    page = await Page.open(browser);
    await run(page, url, check, site);
  } catch (error) {
    console.log(`FAILED while ${step}: ${describe(error)}`);
    if (page && page.lines().length) {
      console.log(`the page's last lines:\n${page.lines().slice(-15).join("\n")}`);
    }
    failures += 1;
  }
  await finish();
}

await main();
