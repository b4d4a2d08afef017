// Serves the browser build (build/web/src) on this machine only.
//   node browser/serve.mjs [DIR] [PORT]   (PORT 0: any free port; the address is printed)
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
};

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (name === "/") name = "/stitchbook.html";
    const file = path.resolve(root, "." + name);
    // Only files inside the build folder, never a path that climbs out of it.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || "build/web/src";
  const port = Number(process.argv[3] || 8080);
  const server = await serve(dir, port);
  console.log(`Stitchbook is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
