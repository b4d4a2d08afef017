// The browser build end to end, in headless Chromium driven over the DevTools protocol: load
// the page with a picture open, stitch cells with a touch and the mouse, wait for the auto save
// to reach IndexedDB, reload the page and check that the stitched cells are still stitched (in
// their colour) and the others still empty; then stitch more and reload at once, which must
// keep them too (screenshots, probed where the game reported its cells).
//   node tests/web/web_e2e.mjs PAGE_DIR OUT_DIR
// Exit 0: passed; 1: failed; 77: skipped (no web build, or no browser).
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { inflateSync } from "node:zlib";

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

// --- the browser and its protocol -------------------------------------------------------------

async function launch(profile) {
  const args = [
    "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0",
    `--user-data-dir=${profile}`, `--window-size=${WIDTH},${HEIGHT}`, "about:blank",
  ];
  const browser = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start")), 30000);
    browser.stderr.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    browser.on("exit", () => reject(new Error(`Chromium exited: ${text.slice(-2000)}`)));
  });
  return { browser, port: new URL(endpoint).port };
}

class Page {
  static async open(port) {
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const target = targets.find((t) => t.type === "page");
    const socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
    await new Promise((resolve, reject) => {
      socket.once("open", resolve);
      socket.once("error", reject);
    });
    return new Page(socket);
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.log = [];
    socket.on("message", (data) => {
      const message = JSON.parse(data.toString());
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method === "Runtime.consoleAPICalled") {
        this.log.push(message.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      } else if (message.method === "Runtime.exceptionThrown") {
        this.log.push(`[exception] ${JSON.stringify(message.params.exceptionDetails).slice(0, 500)}`);
      }
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    return result.result.value;
  }

  async waitFor(what, expression, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await this.evaluate(expression)) return;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  // Waits until the page has drawn `count` more animation frames: the game runs one frame per
  // animation frame, so a press and its release land in different game frames however slow
  // the machine is.
  async frames(count) {
    await this.send("Runtime.evaluate", {
      expression: `new Promise((done) => { let n = ${count}; const step = () => ` +
        `(--n <= 0 ? done(true) : requestAnimationFrame(step)); requestAnimationFrame(step); })`,
      awaitPromise: true,
    });
  }

  // Input in screen pixels from the bottom-left corner, as the game reports them.
  async click(x, y) {
    const at = { x, y: HEIGHT - y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...at, button: "none" });
    await this.frames(2);
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...at });
    await this.frames(3);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...at });
    await this.frames(3);
  }

  async touch(x, y) {
    const points = [{ x, y: HEIGHT - y, id: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await this.frames(3);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await this.frames(3);
  }

  async screenshot(name) {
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

async function waitForLayout(page, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const layout = lastLayout(page.log);
    if (layout && layout.rows.length) return layout;
    await sleep(200);
  }
  throw new Error(`the game reported no board layout:\n${page.log.slice(-40).join("\n")}`);
}

// --- the run --------------------------------------------------------------------------------------

async function loadGame(page, url) {
  page.log.length = 0;
  const started = Date.now();
  await page.send("Page.navigate", { url });
  await page.waitFor("the game to start", "typeof Module !== 'undefined' && Module.calledRun === true", 90);
  const layout = await waitForLayout(page, 60);
  return { layout, startSeconds: (Date.now() - started) / 1000 };
}

async function main() {
  const profile = mkdtempSync(path.join(os.tmpdir(), "stitchbook-web-e2e-"));
  const server = await serve(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/stitchbook.html?open=0:0&report-layout&lang=en`;
  const { browser, port } = await launch(profile);
  let failures = 0;
  const check = (ok, what) => {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok) failures += 1;
  };
  try {
    const page = await Page.open(port);
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
      { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    const first = await loadGame(page, url);
    console.log(`The page started and drew the board in ${first.startSeconds.toFixed(1)} s`);
    await sleep(500);
    const before = await page.screenshot("web-before.png");

    // A few cells of the colour with the most cells: the first by touch, the rest by mouse.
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
    await page.touch(colour.x, colour.y);
    const cellX = (cx) => layout.x + cx * layout.step;
    const cellY = (cy) => layout.y + cy * layout.step;
    await page.touch(cellX(targets[0][0]), cellY(targets[0][1]));
    for (const [cx, cy] of targets.slice(1)) {
      await page.click(cellX(cx), cellY(cy));
    }
    // The crosses' short animation ends (a second at 60 frames a second).
    await page.frames(90);
    const stitched = await page.screenshot("web-stitched.png");
    const changed = targets.filter(([cx, cy]) =>
      distance(before.at(cellX(cx), cellY(cy)), stitched.at(cellX(cx), cellY(cy))) > 40);
    check(changed.length === targets.length,
      `stitching changes every tapped cell (${changed.length} of ${targets.length})`);

    // The game saves on its own every half minute while a picture is open; the page copies the
    // data folder to IndexedDB after it.
    const persisted = await page.evaluate("Module.stitchPersisted");
    await page.waitFor("the auto save to reach IndexedDB", `Module.stitchPersisted > ${persisted}`, 60);
    check(page.log.some((l) => l.includes("Auto save")), "the game saved on its own");

    const second = await loadGame(page, url);
    console.log(`After the reload the board was drawn in ${second.startSeconds.toFixed(1)} s`);
    await sleep(Number(process.env.STITCH_E2E_WAIT || 500));
    const reloaded = await page.screenshot("web-reloaded.png");
    const l2 = second.layout;
    // Kept: each cell looks as it did once stitched (its cross in the cell's colour), not like
    // the empty square it was before.
    const at2 = (shot, cx, cy) => shot.at(l2.x + cx * l2.step, l2.y + cy * l2.step);
    const kept = targets.filter(([cx, cy]) =>
      distance(at2(reloaded, cx, cy), stitched.at(cellX(cx), cellY(cy))) < 40 &&
      distance(at2(reloaded, cx, cy), before.at(cellX(cx), cellY(cy))) > 40);
    check(kept.length === targets.length,
      `the stitches are still there after a reload (${kept.length} of ${targets.length})`);
    const untouched = [];
    layout.rows.forEach((row, cy) => row.forEach((want, cx) => {
      if (want >= 0 && !targets.some(([tx, ty]) => tx === cx && ty === cy)) untouched.push([cx, cy]);
    }));
    const stillEmpty = untouched.filter(([cx, cy]) =>
      distance(at2(reloaded, cx, cy), before.at(cellX(cx), cellY(cy))) <= 40);
    check(stillEmpty.length === untouched.length,
      `the cells not stitched are still empty after a reload (${stillEmpty.length} of ${untouched.length})`);

    // Leaving the page saves too: more cells, then a reload at once, with no auto save between.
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
    const third = await loadGame(page, url);
    await page.frames(30);
    const reloadedAgain = await page.screenshot("web-reloaded-again.png");
    const l3 = third.layout;
    const keptMore = more.filter(([cx, cy]) => {
      const here = reloadedAgain.at(l3.x + cx * l3.step, l3.y + cy * l3.step);
      return distance(here, stitchedMore.at(l2.x + cx * l2.step, l2.y + cy * l2.step)) < 40 &&
        distance(here, before.at(cellX(cx), cellY(cy))) > 40;
    });
    check(keptMore.length === more.length,
      `stitches made just before leaving the page are kept (${keptMore.length} of ${more.length}; ` +
      `${persistedBefore} copies to IndexedDB before)`);
    const errors = page.log.filter((l) => l.includes("[error]") || l.includes("[exception]"));
    check(errors.length === 0, `no errors in the page's log${errors.length ? ":\n" + errors.join("\n") : ""}`);
    writeFileSync(path.join(outDir, "web-console.log"), page.log.join("\n") + "\n");
  } catch (error) {
    console.log(`FAILED: ${error.stack || error}`);
    failures += 1;
  } finally {
    browser.kill("SIGTERM");
    await new Promise((resolve) => browser.once("exit", resolve));
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures === 0 ? "web e2e: passed" : `web e2e: ${failures} check(s) failed`);
  process.exit(failures === 0 ? 0 : 1);
}

await main();
