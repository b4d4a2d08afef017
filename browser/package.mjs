// Packs the browser build into the page as served:
//   node browser/package.mjs BUILD_DIR STAGE_DIR PAGE_DIR
// BUILD_DIR holds the compiler's stitchbook.html, .js, .wasm and .data; STAGE_DIR the fonts
// fetched later (late-fonts/) and the icons (icons/), as browser/stage-assets laid them out.
// PAGE_DIR gets:
// - stitchbook.html (and index.html) naming every other file by a name that holds a hash of its
//   content, so those files can be kept by browsers for a year and a new build is never mixed
//   with an old one;
// - sw.js, the service worker that keeps the page for offline play, and manifest.webmanifest;
// - CREDITS.md, the credits and licences, as it is;
// - beside every file that compresses, its .br and .gz (browser/serve.mjs sends the one the
//   browser accepts).
// The build's name is the hash of everything it serves.
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [buildDir, stageDir, pageDir] = process.argv.slice(2);
if (!buildDir || !stageDir || !pageDir) {
  console.error("usage: node browser/package.mjs BUILD_DIR STAGE_DIR PAGE_DIR");
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 10);
const THEME = "#6b5a45";
const BACKGROUND = "#f3ead8";

// Served name (relative to the page) -> bytes.
const out = new Map();
const hashed = (name, bytes) => {
  const ext = path.extname(name);
  const served = `${name.slice(0, -ext.length)}.${hash(bytes)}${ext}`;
  out.set(served, bytes);
  return served;
};

const files = {};
for (const name of ["stitchbook.wasm", "stitchbook.data"]) {
  files[name] = hashed(name, readFileSync(path.join(buildDir, name)));
}
const script = hashed("stitchbook.js", readFileSync(path.join(buildDir, "stitchbook.js")));
const fonts = {};
const lateFonts = path.join(stageDir, "late-fonts");
for (const name of existsSync(lateFonts) ? readdirSync(lateFonts).sort() : []) {
  fonts[name] = hashed(`fonts/${name}`, readFileSync(path.join(lateFonts, name)));
}
// The credits and licences, under their own name: a document for people, not part of the start.
const docs = path.join(stageDir, "docs");
for (const name of existsSync(docs) ? readdirSync(docs).sort() : []) {
  out.set(name, readFileSync(path.join(docs, name)));
}
const documents = existsSync(docs) ? readdirSync(docs) : [];
const icons = [];
for (const size of [192, 512]) {
  const bytes = readFileSync(path.join(stageDir, "icons", `icon-${size}.png`));
  icons.push({ src: hashed(`icon-${size}.png`, bytes), sizes: `${size}x${size}`, type: "image/png" });
}
const manifest = hashed("manifest.webmanifest", Buffer.from(JSON.stringify({
  name: "Stitchbook",
  short_name: "Stitchbook",
  description: "Cross-stitch pictures by numbers",
  start_url: "./stitchbook.html",
  scope: "./",
  display: "standalone",
  orientation: "any",
  theme_color: THEME,
  background_color: BACKGROUND,
  icons: [...icons, { ...icons[1], purpose: "maskable" }],
}, null, 1)));

// The build's name covers every file it serves, so any change makes a new one.
const build = hash(Buffer.from([...out.keys()].sort().join("\n")));
const page = { build, files, fonts };
let html = readFileSync(path.join(buildDir, "stitchbook.html"), "utf8");
const replace = (from, to) => {
  if (!html.includes(from)) throw new Error(`package.mjs: the page has no ${from}`);
  html = html.replace(from, to);
};
replace("{} /* STITCH_PAGE */", JSON.stringify(page));
replace("<!-- STITCH_HEAD: the manifest and icons, written in by browser/package.mjs -->",
  `<link rel="manifest" href="${manifest}">\n<link rel="icon" href="${icons[0].src}">\n` +
  `<link rel="apple-touch-icon" href="${icons[0].src}">`);
// The compiler's script tag, and a hint that fetches the code and data while it loads.
replace('src="stitchbook.js"', `src="${script}"`);
replace("</head>", `<link rel="preload" href="${files["stitchbook.wasm"]}" as="fetch" crossorigin>\n` +
  `<link rel="preload" href="${files["stitchbook.data"]}" as="fetch" crossorigin>\n</head>`);
out.set("stitchbook.html", Buffer.from(html));
out.set("index.html", Buffer.from(html));

// What the service worker keeps at its install: the page and everything of the first start.
// The other scripts' fonts are kept when first fetched.
const firstStart = ["stitchbook.html", script, files["stitchbook.wasm"], files["stitchbook.data"],
  manifest, ...icons.map((i) => i.src)];
const worker = readFileSync(path.join(here, "sw.js"), "utf8")
  .replace('"BUILD"', JSON.stringify(build))
  .replace("[/* FILES */]", JSON.stringify(firstStart));
out.set("sw.js", Buffer.from(worker));

rmSync(pageDir, { recursive: true, force: true });
let raw = 0, br = 0, gz = 0;
for (const [name, bytes] of out) {
  const file = path.join(pageDir, name);
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, bytes);
  // Pictures and fonts already packed gain little; a file whose compressed form is not
  // smaller is served as it is.
  const b = brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  const g = gzipSync(bytes, { level: 9 });
  if (b.length < bytes.length) writeFileSync(`${file}.br`, b);
  if (g.length < bytes.length) writeFileSync(`${file}.gz`, g);
  if (name !== "index.html" && !name.startsWith("fonts/") && !documents.includes(name)) {
    raw += bytes.length;
    br += Math.min(b.length, bytes.length);
    gz += Math.min(g.length, bytes.length);
  }
}
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
console.log(`package: build ${build} in ${pageDir}; the first start fetches ${kib(raw)} ` +
  `(${kib(br)} brotli, ${kib(gz)} gzip)`);
