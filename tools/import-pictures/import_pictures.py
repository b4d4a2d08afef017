#!/usr/bin/python3
"""Rebuilds the game's picture library from the curated list (pictures.txt).

  /usr/bin/python3 tools/import-pictures/import_pictures.py            # whole library
  /usr/bin/python3 tools/import-pictures/import_pictures.py preview --size 32 tw:fox fl:fox

`build` (the default) fetches the pinned art packages into .cache/ (npm), converts every picture
of the list, writes assets/collections/<NN-name>/<n>.png, the covers in assets/ui/covers/, the
manifest assets/collections/index.json, and one contact sheet per collection in
build/contact-sheets/. `preview` converts any source ids into build/contact-sheets/preview.png
for choosing pictures.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import dataclasses
import json
import math
import os
import pathlib
import re
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import contact_sheet  # noqa: E402
import pixelart  # noqa: E402
import sources  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
POOL_CELLS = 4096       # the board's pool: a picture may have at most this many cells
COVER_PX = 192          # covers are square, the picture scaled up by a whole factor
NEAR_DUPLICATE_DE = 10.0  # colours closer than this are hard to tell apart on the board

_FOLDER = re.compile(r"^\d\d-[a-z0-9-]+$")
_KEY = re.compile(r"^[A-Z][A-Z0-9_]*$")


class ListError(Exception):
    """A malformed line of the picture list."""


@dataclasses.dataclass
class Picture:
    source: str
    cells: int
    tweaks: dict
    line: int


@dataclasses.dataclass
class Collection:
    folder: str
    name_key: str
    cover: object  # the picture number once the list is read (a number or source id before)
    pictures: list
    existing: bool = False  # pictures made by another tool: only its cover and manifest entry


def parse_list(text: str, where: str = "pictures.txt") -> list:
    """Parses the picture list; raises ListError with the line number on any fault."""
    collections = []
    for no, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] in ("collection", "existing"):
            if len(words) < 3 or not _FOLDER.match(words[1]) or not _KEY.match(words[2]):
                raise ListError(f"{where}:{no}: expected '{words[0]} NN-name NAME_KEY [cover=n]'")
            opts = _pairs(words[3:], where, no)
            cover = opts.pop("cover", "1")
            if opts:
                raise ListError(f"{where}:{no}: unknown setting {sorted(opts)[0]}")
            if any(c.folder == words[1] for c in collections):
                raise ListError(f"{where}:{no}: collection {words[1]} listed twice")
            collections.append(Collection(words[1], words[2], cover, [], words[0] == "existing"))
            continue
        if not collections:
            raise ListError(f"{where}:{no}: picture before the first collection line")
        if collections[-1].existing:
            raise ListError(f"{where}:{no}: 'existing' collection {collections[-1].folder} "
                            "takes no pictures")
        if len(words) < 2 or ":" not in words[0]:
            raise ListError(f"{where}:{no}: expected '<source>:<id> <cells> [tweak=value ...]'")
        try:
            cells = int(words[1])
        except ValueError as err:
            raise ListError(f"{where}:{no}: size '{words[1]}' is not a whole number") from err
        if not 8 <= cells <= 64:
            raise ListError(f"{where}:{no}: size {cells} out of range 8..64")
        collections[-1].pictures.append(Picture(words[0], cells, _pairs(words[2:], where, no), no))
    for c in collections:
        c.cover = _cover_number(c, where)
    return collections


def _cover_number(c: Collection, where: str) -> int:
    """The picture number of a collection's cover, given as a number or as a source id."""
    if c.cover.isdigit():
        n = int(c.cover)
        if c.existing or 1 <= n <= len(c.pictures):
            return n
    else:
        for n, pic in enumerate(c.pictures, start=1):
            if pic.source == c.cover:
                return n
    raise ListError(f"{where}: cover {c.cover} of {c.folder} is not one of its pictures")


def _pairs(words, where, no) -> dict:
    out = {}
    for w in words:
        k, sep, v = w.partition("=")
        if not sep or not k or not v:
            raise ListError(f"{where}:{no}: expected key=value, got '{w}'")
        out[k] = v
    return out


_TWEAKS = {
    "outline": ("outline", str),
    "boost": ("contrast_boost", float),
    "coverage": ("coverage", float),
    "stroke": ("stroke_width", float),
    "claim": ("stroke_claim", float),
    "offsets": ("offsets", int),
    "maxcolors": ("max_colors", int),
    "mincells": ("min_cells", int),
    "pale": ("pale_lightness", float),
    "palechroma": ("pale_chroma", float),
    "merge": ("palette_merge_de", float),
}


def options_for(pic: Picture) -> pixelart.Options:
    """Converter options of one list entry (its size and tweaks)."""
    opt = pixelart.Options(cells=pic.cells)
    for key, value in pic.tweaks.items():
        if key in ("name", "scale"):
            continue
        if key not in _TWEAKS:
            raise ListError(f"line {pic.line}: unknown tweak '{key}'")
        field, kind = _TWEAKS[key]
        try:
            setattr(opt, field, kind(value))
        except ValueError as err:
            raise ListError(f"line {pic.line}: bad value for {key}: {value}") from err
    if opt.outline not in ("auto", "yes", "no"):
        raise ListError(f"line {pic.line}: outline must be auto, yes or no")
    return opt


def convert_one(args):
    """Worker: (source id, svg text, options, native scale) -> result or error text."""
    source_id, svg, opt, scale = args
    try:
        if scale:
            return source_id, pixelart.convert_native(svg, scale, opt), None
        return source_id, pixelart.convert_svg(svg, opt), None
    except pixelart.ConvertError as err:
        return source_id, None, str(err)


def label_of(src: sources.Sources, pic_source: str, tweaks: dict) -> str:
    if "name" in tweaks:
        return tweaks["name"].replace("_", " ")
    kind, _, ident = pic_source.partition(":")
    if kind == "tw":
        info = src.emoji_info(ident)
        if info and info.get("name"):
            return info["name"].lower()
    return ident.replace("-", " ")


def convert_all(src: sources.Sources, jobs_in, jobs: int):
    """jobs_in: list of (source id, cells, tweaks, line). Returns results in the same order."""
    seeds = [s.partition(":")[2] for s, *_ in jobs_in if s.startswith("db:")]
    if seeds:
        src.prefetch_dicebear(seeds)
    work = []
    for source_id, cells, tweaks, line in jobs_in:
        pic = Picture(source_id, cells, tweaks, line)
        opt = options_for(pic)
        scale = 0
        if source_id.startswith("db:"):
            scale = int(tweaks.get("scale", "2"))
        work.append((source_id, src.svg(source_id), opt, scale))
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(convert_one, work))


def save_png(rgba: np.ndarray, path: pathlib.Path) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(rgba, "RGBA").save(path, format="PNG", optimize=True)


def cover_image(rgba: np.ndarray) -> np.ndarray:
    """The picture centred on a square transparent canvas, scaled up by a whole factor."""
    h, w = rgba.shape[:2]
    side = max(h, w)
    scale = max(1, COVER_PX // side)
    big = np.repeat(np.repeat(rgba, scale, axis=0), scale, axis=1)
    out = np.zeros((COVER_PX, COVER_PX, 4), dtype=np.uint8)
    y0, x0 = (COVER_PX - big.shape[0]) // 2, (COVER_PX - big.shape[1]) // 2
    out[y0:y0 + big.shape[0], x0:x0 + big.shape[1]] = big[:COVER_PX, :COVER_PX]
    return out


def load_png(path: pathlib.Path) -> np.ndarray:
    with Image.open(path) as im:
        return np.asarray(im.convert("RGBA")).copy()


def check_picture(rgba: np.ndarray) -> list:
    """What keeps a picture out of the game: too many cells for the board's pool, a colour
    count outside 2..16, or pixels that are neither fully transparent nor fully opaque."""
    alpha = rgba[..., 3]
    problems = []
    cells = int((alpha != 0).sum())
    if cells > POOL_CELLS:
        problems.append(f"{cells} cells exceed the pool of {POOL_CELLS}")
    colours = len(np.unique(rgba[alpha != 0][:, :3], axis=0))
    if not 2 <= colours <= 16:
        problems.append(f"{colours} colours (2..16 allowed)")
    if np.any((alpha != 0) & (alpha != 255)):
        problems.append("partly transparent pixels")
    return problems


def closest_colours(rgba: np.ndarray) -> float:
    """The CIELAB distance of the two most similar colours of a picture (inf for one colour):
    players tell palette entries apart by eye."""
    colours = np.unique(rgba[rgba[..., 3] != 0][:, :3], axis=0)
    if len(colours) < 2:
        return math.inf
    lab = pixelart.srgb_to_lab(colours)
    de = pixelart.delta_e(lab[:, None, :], lab[None, :, :])
    return float(de[~np.eye(len(lab), dtype=bool)].min())


def numbered_pngs(folder: pathlib.Path) -> list:
    """The pictures of a collection folder in the game's order (name length, then name)."""
    return sorted(folder.glob("*.png"), key=lambda p: (len(p.stem), p.stem))


def build(args) -> int:
    list_path = pathlib.Path(args.list)
    try:
        collections = parse_list(list_path.read_text("utf-8"), list_path.name)
    except (OSError, ListError) as err:
        print(f"error: {err}", file=sys.stderr)
        return 1
    assets = pathlib.Path(args.assets)
    sheets = pathlib.Path(args.sheets)
    src = sources.Sources()
    jobs_in = [(p.source, p.cells, p.tweaks, p.line) for c in collections for p in c.pictures]
    try:
        results = convert_all(src, jobs_in, args.jobs)
    except (sources.SourceError, ListError) as err:
        print(f"error: {err}", file=sys.stderr)
        return 1

    # Everything is converted and checked before any file changes, so that a failed rebuild
    # leaves the committed pictures, covers and manifest as they were.
    failed = False
    it = iter(results)
    converted = {}
    for col in collections:
        for pic in col.pictures:
            source_id, res, err = next(it)
            if res is None:
                print(f"error: {source_id} (line {pic.line}): {err}", file=sys.stderr)
                failed = True
                continue
            problems = check_picture(res.rgba)
            if problems:
                print(f"error: {source_id} (line {pic.line}): " + "; ".join(problems),
                      file=sys.stderr)
                failed = True
            converted[pic.line] = res
            closest = closest_colours(res.rgba)
            if closest < NEAR_DUPLICATE_DE:
                print(f"warning: {source_id} (line {pic.line}): two colours only delta E "
                      f"{closest:.1f} apart", file=sys.stderr)
        if col.existing:
            pngs = numbered_pngs(assets / "collections" / col.folder)
            names = [p.stem for p in pngs]
            if names != [str(n) for n in range(1, len(pngs) + 1)] or not pngs:
                print(f"error: {col.folder}: pictures are not numbered 1..n", file=sys.stderr)
                failed = True
            elif not 1 <= col.cover <= len(pngs):
                print(f"error: {col.folder}: no picture {col.cover} for the cover", file=sys.stderr)
                failed = True
    if failed:
        print("nothing written", file=sys.stderr)
        return 1

    manifest, summary = [], []
    for col in collections:
        folder = assets / "collections" / col.folder
        items = []
        if col.existing:
            pngs = numbered_pngs(folder)
            for n, path in enumerate(pngs, start=1):
                rgba = load_png(path)
                items.append((f"{n}. (made by another tool)", _describe(rgba), rgba))
            save_png(cover_image(load_png(pngs[col.cover - 1])),
                     assets / "ui" / "covers" / f"{col.folder}.png")
            count = len(pngs)
        else:
            folder.mkdir(parents=True, exist_ok=True)
            for old in folder.glob("*.png"):
                old.unlink()  # only our own numbered pictures live here
            for n, pic in enumerate(col.pictures, start=1):
                res = converted[pic.line]
                save_png(res.rgba, folder / f"{n}.png")
                if n == col.cover:
                    save_png(cover_image(res.rgba), assets / "ui" / "covers" / f"{col.folder}.png")
                name = label_of(src, pic.source, pic.tweaks)
                items.append((f"{n}. {name}"[:30], _describe(res.rgba, res.outlined), res.rgba))
                h, w = res.rgba.shape[:2]
                summary.append((col.folder, n, pic.source, name, w, h, res.cells,
                                len(res.colors), round(res.error, 2), res.outlined))
            count = len(col.pictures)
        manifest.append({"folder": col.folder, "nameKey": col.name_key,
                         "cover": f"ui/covers/{col.folder}.png", "count": count})
        contact_sheet.write_sheet(sheets / f"{col.folder}.png",
                                  f"{col.folder}  ({col.name_key}, {count} pictures, "
                                  f"cover {col.cover})", items)
    manifest.sort(key=lambda m: m["folder"])
    (assets / "collections" / "index.json").write_text(
        json.dumps(manifest, indent=2) + "\n", encoding="utf-8")
    with open(sheets / "summary.tsv", "w", encoding="utf-8") as f:
        f.write("folder\tn\tsource\tname\tw\th\tcells\tcolours\terror\toutlined\n")
        for row in summary:
            f.write("\t".join(str(v) for v in row) + "\n")
    total = sum(m["count"] for m in manifest)
    print(f"{total} pictures in {len(manifest)} collections; contact sheets in {sheets}")
    for m in manifest:
        print(f"  {m['folder']}: {m['count']}")
    return 0


def _describe(rgba: np.ndarray, outlined: bool = False) -> str:
    h, w = rgba.shape[:2]
    opaque = rgba[..., 3] != 0
    colours = len(np.unique(rgba[opaque][:, :3], axis=0))
    return f"{w}x{h}  {colours} col  {int(opaque.sum())} cells" + ("  outl" if outlined else "")


def preview(args) -> int:
    src = sources.Sources()
    ids = []
    for source_id in args.ids:
        try:
            if not source_id.startswith("db:"):
                src.svg(source_id)
            ids.append(source_id)
        except sources.SourceError as err:
            print(f"skipped: {err}", file=sys.stderr)
    jobs_in = [(s, args.size, {}, 0) for s in ids]
    try:
        results = convert_all(src, jobs_in, args.jobs)
    except (sources.SourceError, ListError) as err:
        print(f"error: {err}", file=sys.stderr)
        return 1
    items = []
    for source_id, res, err in results:
        if res is None:
            print(f"{source_id}: {err}", file=sys.stderr)
            continue
        h, w = res.rgba.shape[:2]
        items.append((source_id[:34], f"{w}x{h}  {len(res.colors)} col  {res.cells}"
                      + ("  outl" if res.outlined else ""), res.rgba))
    out = pathlib.Path(args.sheets) / (args.name + ".png")
    contact_sheet.write_sheet(out, f"preview at {args.size} cells", items, columns=args.columns,
                              px=max(3, 160 // args.size), max_cells=args.size)
    print(out)
    return 0


def main(argv=None) -> int:
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    p.add_argument("--sheets", default=str(REPO / "build" / "contact-sheets"))
    sub = p.add_subparsers(dest="cmd")
    b = sub.add_parser("build", help="rebuild the whole library (default)")
    b.add_argument("--list", default=str(HERE / "pictures.txt"))
    b.add_argument("--assets", default=str(REPO / "assets"))
    v = sub.add_parser("preview", help="convert source ids into a contact sheet")
    v.add_argument("--size", type=int, default=32)
    v.add_argument("--name", default="preview")
    v.add_argument("--columns", type=int, default=8)
    v.add_argument("ids", nargs="+")
    p.set_defaults(list=str(HERE / "pictures.txt"), assets=str(REPO / "assets"))
    args = p.parse_args(argv)
    if args.cmd == "preview":
        return preview(args)
    return build(args)


if __name__ == "__main__":
    sys.exit(main())
