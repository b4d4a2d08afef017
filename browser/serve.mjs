// Serves the browser page (build/web/page, as browser/package.mjs packs it) on this machine only.
//   node browser/serve.mjs [DIR] [PORT]   (PORT 0: any free port; the address is printed)
// A file with a .br or .gz beside it is sent in the form the browser accepts (brotli first),
// with Content-Encoding and Vary saying so. The files whose names hold a hash of their content
// are kept by browsers for a year; the page, its service worker and anything else are asked
// again every time.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
  ".ttf": "font/ttf", ".otf": "font/otf", ".md": "text/markdown; charset=utf-8",
};
// name.0123456789.ext: made by the packer from the content.
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings `header` (an Accept-Encoding value) accepts, best first among brotli and gzip.
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of String(header || "").split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    accepted.set(token, q ? Number(q.slice(2)) : 1);
  }
  const wildcard = accepted.get("*") ?? 0;
  return [["br", ".br"], ["gzip", ".gz"]].filter(([name]) => (accepted.get(name) ?? wildcard) > 0);
}

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name === "/") name = "/stitchbook.html";
    const file = path.resolve(root, "." + name);
    // Only files inside the page folder, never a path that climbs out of it.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
    };
    for (const [encoding, suffix] of acceptedEncodings(request.headers["accept-encoding"])) {
      try {
        const body = await readFile(file + suffix);
        response.writeHead(200, { ...headers, "Content-Encoding": encoding,
          "Content-Length": body.length });
        response.end(request.method === "HEAD" ? undefined : body);
        return;
      } catch {
        // not there in this form: the next, or the file as it is
      }
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { ...headers, "Content-Length": body.length });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || "build/web/page";
  const port = Number(process.argv[3] || 8080);
  const server = await serve(dir, port);
  console.log(`Stitchbook is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
