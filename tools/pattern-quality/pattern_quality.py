#!/usr/bin/python3
"""How faithful the game's patterns are, beside the field's colour reducers.

For each picture the game's own import (the `pattern_import` program built with the game) scales
it to 32, 64 and 128 stitches and reduces it to 8, 16, 24 and 40 threads. Each pattern is compared
cell by cell with the scaled (area-averaged) source: mean and 95th-percentile CIEDE2000, colours
used, threads used, duplicate threads and isolated cells (a cell none of whose eight neighbours
has its colour). Beside it, at the same settings: plain k-means in CIELAB (k-means++, best of 4)
with each centre snapped to its nearest thread, and pngquant without dithering (its own colours,
not threads). On icons and pixel art there is one more: the icon's own colours, each snapped to its
nearest thread, every cell taking the thread of the own colour nearest to it (what a stitcher gets
by stitching the icon as drawn); where the icon's colours fit the count asked, the game must be at
or under it.

The pictures are openly licensed sample photos that ship with Debian's python3-skimage (read from
the installed package; nothing is downloaded or committed): see PICTURES below.

    pattern_quality.py --importer build/release/tools/pattern-quality/pattern_import
    pattern_quality.py --importer ... --short     # three small pictures, checks the game is at
                                                   # or under k-means with threads

Exit status 1 when the game is worse than k-means with threads on the photos (mean CIEDE2000
above it at any colour count), or worse than an icon's own colours snapped to threads at a count
that holds all of the icon's colours; the full form also says which of the aims (mean at most 0.9x, 95th percentile no
worse) hold.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from skimage import color, io

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
THREADS = os.path.join(ROOT, "assets", "threads-dmc.tsv")
DATA = os.path.join(os.path.dirname(__import__("skimage").__file__), "data")

# Sample pictures of scikit-image (CC0 or public domain, see its data/README and the Debian
# copyright file): photos, and an icon whose colours are already few.
PICTURES = {
    "astronaut": "astronaut.png",    # NASA, public domain
    "chelsea": "chelsea.png",        # a cat, CC0
    "coffee": "coffee.png",          # CC0
    "rocket": "rocket.jpg",          # NASA, public domain
    "motorcycle": "motorcycle_left.png",
    "ihc": "ihc.png",                # public domain
    "logo": "logo.png",              # the scikit-image logo: an icon
    "phantom": "phantom.png",        # the Shepp-Logan phantom, six flat colours, public domain
    "green_palette": "green_palette.png",  # eighteen flat colours, CC0
    # vim's 32-pixel icon in eight colours (vim-common, vim licence), skipped when not installed.
    "gvim": "/usr/share/icons/locolor/32x32/apps/gvim.png",
}
ICONS = {"logo", "phantom", "green_palette", "gvim"}
OPTIONAL = {"gvim"}
SHORT = ["chelsea", "coffee", "astronaut", "phantom"]
OWN = "own colours, nearest threads"
CELLS = [32, 64, 128]
COLOURS = [8, 16, 24, 40]


def load_threads():
    rgb = []
    with open(THREADS, encoding="utf-8") as f:
        next(f)
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) == 5:
                rgb.append([int(v) for v in fields[2:5]])
    rgb = np.array(rgb, dtype=np.uint8)
    return rgb, color.rgb2lab(rgb[None, :, :].astype(np.float64) / 255.0)[0]


def lab_of(rgb):
    return color.rgb2lab(rgb.reshape(-1, 1, 3).astype(np.float64) / 255.0).reshape(-1, 3)


def delta_e(lab1, lab2):
    return color.deltaE_ciede2000(lab1, lab2)


def nearest_thread(lab, thread_lab):
    """Index of the nearest thread (CIEDE2000) of each row of `lab`; any palette will do."""
    best = np.zeros(len(lab), dtype=np.int64)
    best_d = np.full(len(lab), np.inf)
    for t in range(len(thread_lab)):
        d = delta_e(lab, np.broadcast_to(thread_lab[t], lab.shape))
        closer = d < best_d
        best[closer] = t
        best_d[closer] = d[closer]
    return best


def kmeans_lab(lab, k, rng, runs=4, rounds=40):
    """Plain k-means in CIELAB, k-means++ seeding, the best of `runs` by squared error."""
    best = None
    for _ in range(runs):
        centres = [lab[rng.integers(len(lab))]]
        d2 = ((lab - centres[0]) ** 2).sum(1)
        for _ in range(1, k):
            if d2.sum() <= 0:
                break
            centres.append(lab[rng.choice(len(lab), p=d2 / d2.sum())])
            d2 = np.minimum(d2, ((lab - centres[-1]) ** 2).sum(1))
        centres = np.array(centres)
        for _ in range(rounds):
            dist = ((lab[:, None, :] - centres[None, :, :]) ** 2).sum(2)
            label = dist.argmin(1)
            moved = np.array([lab[label == c].mean(0) if (label == c).any() else centres[c]
                              for c in range(len(centres))])
            if np.allclose(moved, centres):
                break
            centres = moved
        dist = ((lab[:, None, :] - centres[None, :, :]) ** 2).sum(2)
        label = dist.argmin(1)
        err = dist[np.arange(len(lab)), label].sum()
        if best is None or err < best[0]:
            best = (err, centres, label)
    return best[1], best[2]


def isolated_cells(rgb, mask):
    """Opaque cells none of whose eight neighbours has their colour."""
    h, w = mask.shape
    key = (rgb[..., 0].astype(np.int64) << 16) | (rgb[..., 1].astype(np.int64) << 8) | rgb[..., 2]
    key = np.where(mask, key, -1)
    padded = np.pad(key, 1, constant_values=-2)
    same = np.zeros((h, w), dtype=bool)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dx or dy:
                same |= padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] == key
    return int((mask & ~same).sum())


def measure(source_rgb, mask, pattern_rgb, thread_rgb=None):
    src = lab_of(source_rgb[mask])
    pat = lab_of(pattern_rgb[mask])
    d = delta_e(src, pat)
    colours = np.unique(pattern_rgb[mask].reshape(-1, 3), axis=0)
    row = {"mean": float(d.mean()), "p95": float(np.percentile(d, 95)),
           "colours": len(colours), "isolated": isolated_cells(pattern_rgb, mask)}
    if thread_rgb is not None:
        row["threads"] = len(thread_rgb)
        row["duplicates"] = len(thread_rgb) - len(np.unique(thread_rgb, axis=0))
    else:
        row["threads"] = 0
        row["duplicates"] = 0
    return row


def own_colours(image):
    """The distinct colours of a picture's opaque pixels, at its full size."""
    opaque = image[..., 3] >= 128
    return np.unique(image[..., :3][opaque].reshape(-1, 3), axis=0)


def own_colours_snapped(src_rgb, mask, own_rgb, thread_rgb, thread_lab):
    """Each cell takes the thread nearest to the icon's own colour nearest to the cell."""
    own_lab = lab_of(own_rgb)
    own_thread = nearest_thread(own_lab, thread_lab)
    cells, inverse = np.unique(src_rgb[mask].reshape(-1, 3), axis=0, return_inverse=True)
    cell_own = nearest_thread(lab_of(cells), own_lab)
    out = src_rgb.copy()
    out[mask] = thread_rgb[own_thread[cell_own[inverse.reshape(-1)]]]
    return out, thread_rgb[np.unique(own_thread)]


def read_raw(path, w, h):
    return np.fromfile(path, dtype=np.uint8).reshape(h, w, 4)


def run_picture(name, path, importer, cells, colours, threads, work, rng):
    thread_rgb, thread_lab = threads
    image = io.imread(path)
    if image.ndim == 2:
        image = np.stack([image] * 3, axis=-1)
    if image.shape[2] == 3:
        image = np.concatenate([image, np.full(image.shape[:2] + (1,), 255, np.uint8)], 2)
    image = np.ascontiguousarray(image[..., :4].astype(np.uint8))
    raw = os.path.join(work, name + ".rgba")
    image.tofile(raw)
    out = os.path.join(work, name)
    os.makedirs(out, exist_ok=True)
    own = own_colours(image) if name in ICONS else None
    snapped_own = {}
    lines = subprocess.run(
        [importer, raw, str(image.shape[1]), str(image.shape[0]), THREADS, out,
         ",".join(map(str, cells)), ",".join(map(str, colours))],
        check=True, capture_output=True, text=True).stdout.split("\n")
    rows = []
    for line in filter(None, lines):
        c, k, w, h, ms, _tidied = line.split()
        c, k, w, h = int(c), int(k), int(w), int(h)
        source = read_raw(os.path.join(out, f"source-{c}.rgba"), w, h)
        mask = source[..., 3] > 0
        src_rgb = source[..., :3]
        game = read_raw(os.path.join(out, f"pattern-{c}-{k}.rgba"), w, h)[..., :3]
        used = np.unique(game[mask].reshape(-1, 3), axis=0)
        rows.append((name, c, k, "this game", measure(src_rgb, mask, game, used)))
        if own is not None:
            if c not in snapped_own:
                pattern, own_threads = own_colours_snapped(src_rgb, mask, own, thread_rgb,
                                                           thread_lab)
                snapped_own[c] = measure(src_rgb, mask, pattern, own_threads)
                snapped_own[c]["own"] = len(own)
            rows.append((name, c, k, OWN, dict(snapped_own[c])))
        tidy = read_raw(os.path.join(out, f"pattern-{c}-{k}-tidy.rgba"), w, h)[..., :3]
        rows.append((name, c, k, "this game, stray stitches tidied",
                     measure(src_rgb, mask, tidy, np.unique(tidy[mask].reshape(-1, 3), axis=0))))

        # Plain k-means in CIELAB, each centre snapped to its nearest thread.
        lab = lab_of(src_rgb[mask])
        centres, label = kmeans_lab(lab, k, rng)
        snapped = nearest_thread(centres, thread_lab)
        km = src_rgb.copy()
        km[mask] = thread_rgb[snapped[label]]
        rows.append((name, c, k, "k-means in CIELAB, nearest threads",
                     measure(src_rgb, mask, km, thread_rgb[snapped])))

        # pngquant without dithering, its own colours.
        pngquant = shutil.which("pngquant")
        if pngquant:
            flat = np.where(mask[..., None], src_rgb, 255).astype(np.uint8)
            src_png = os.path.join(out, f"source-{c}.png")
            q_png = os.path.join(out, f"quant-{c}-{k}.png")
            io.imsave(src_png, flat, check_contrast=False)
            subprocess.run([pngquant, "--nofs", "--speed", "1", "--force", "--output", q_png,
                            str(k), "--", src_png], check=False, capture_output=True)
            if os.path.exists(q_png):
                q = io.imread(q_png)
                if q.ndim == 2:
                    q = np.stack([q] * 3, axis=-1)
                rows.append((name, c, k, "pngquant, no dithering",
                             measure(src_rgb, mask, q[..., :3].astype(np.uint8))))
    return rows


def table(rows, colours, methods):
    """Markdown: per method and colour count, the means over pictures and sizes."""
    head = "| mean CIEDE2000 (95th pct.) [colours used, threads, duplicates, isolated] | " + \
        " | ".join(f"{k} colours" for k in colours) + " |"
    lines = [head, "|---" * (len(colours) + 1) + "|"]
    summary = {}
    for method in methods:
        cells = []
        for k in colours:
            sel = [r[4] for r in rows if r[3] == method and r[2] == k]
            if not sel:
                cells.append("–")
                continue
            avg = {f: float(np.mean([s[f] for s in sel])) for f in sel[0]}
            summary[(method, k)] = avg
            extra = f"{avg['colours']:.1f}"
            if method != "pngquant, no dithering":
                extra += f", {avg['threads']:.1f}, {avg['duplicates']:.2f}"
            extra += f", {avg['isolated']:.0f}"
            if "own" in avg:
                extra += f"; {avg['own']:.0f} own colours"
            cells.append(f"{avg['mean']:.2f} ({avg['p95']:.2f}) [{extra}]")
        lines.append(f"| {method} | " + " | ".join(cells) + " |")
    return "\n".join(lines), summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--importer", required=True, help="the built pattern_import program")
    parser.add_argument("--short", action="store_true",
                        help="three small pictures at 32 and 48 stitches, 8 and 16 colours")
    parser.add_argument("--pictures", nargs="*", help="names of PICTURES or paths of pictures")
    parser.add_argument("--detail", action="store_true", help="a line per picture and setting")
    parser.add_argument("--cells", type=int, nargs="*", help="long sides instead of 32 64 128")
    parser.add_argument("--colours", type=int, nargs="*", help="instead of 8 16 24 40")
    args = parser.parse_args()

    threads = load_threads()
    if args.short:
        names, cells, colours = SHORT, [32, 48], [8, 16]
    else:
        names, cells, colours = list(PICTURES), CELLS, COLOURS
    if args.pictures:
        names = args.pictures
    cells = args.cells or cells
    colours = args.colours or colours
    rng = np.random.default_rng(20240105)
    rows = []
    with tempfile.TemporaryDirectory(prefix="pattern-quality-") as work:
        for name in names:
            path = os.path.join(DATA, PICTURES[name]) if name in PICTURES else name
            if not os.path.exists(path) and name in OPTIONAL:
                print(f"({path} is not installed: {name} left out)")
                continue
            if not os.path.exists(path):
                print(f"SKIPPED: {path} is not installed (python3-skimage)")
                return 0
            label = name if name in PICTURES else os.path.splitext(os.path.basename(name))[0]
            rows += run_picture(label, path, args.importer, cells, colours, threads, work, rng)

    methods = ["this game", "this game, stray stitches tidied", "k-means in CIELAB, nearest threads",
               "pngquant, no dithering"]
    photos = [r for r in rows if r[0] not in ICONS]
    icons = [r for r in rows if r[0] in ICONS]
    text, summary = table(photos, colours, methods)
    print(f"Photos ({', '.join(sorted({r[0] for r in photos}))}) at {cells} stitches:\n")
    print(text)
    for icon in sorted({r[0] for r in icons}):
        print(f"\nIcon {icon}:\n")
        print(table([r for r in icons if r[0] == icon], colours, methods + [OWN])[0])
    if args.detail:
        print()
        for r in rows:
            m = r[4]
            print(f"{r[0]:12} {r[1]:4} {r[2]:3} {r[3]:36} mean {m['mean']:.2f} p95 {m['p95']:.2f}"
                  f" colours {m['colours']} threads {m['threads']} dup {m['duplicates']}"
                  f" isolated {m['isolated']}")

    worse = []
    aims = []
    for k in colours:
        game = summary.get(("this game", k))
        km = summary.get(("k-means in CIELAB, nearest threads", k))
        if not game or not km:
            continue
        ratio = game["mean"] / km["mean"]
        aims.append(f"{k} colours: mean {ratio:.3f}x of k-means with threads (aim 0.9x), "
                    f"95th percentile {game['p95']:.2f} against {km['p95']:.2f}"
                    f" ({'holds' if ratio <= 0.9 and game['p95'] <= km['p95'] else 'missed'})")
        if game["mean"] > km["mean"]:
            worse.append(k)
        if any(r[4]["duplicates"] for r in rows if r[3] == "this game" and r[2] == k):
            worse.append(f"{k} (a thread twice)")
    for r in icons:
        if r[3] != OWN or r[4]["own"] > r[2]:
            continue
        game = next(g[4] for g in icons if g[:3] == r[:3] and g[3] == "this game")
        verdict = "holds" if game["mean"] <= r[4]["mean"] + 1e-9 else "missed"
        aims.append(f"icon {r[0]} at {r[1]} stitches, {r[2]} colours: mean {game['mean']:.3f}"
                    f" against {r[4]['mean']:.3f} with its own {r[4]['own']} colours snapped to"
                    f" threads ({verdict})")
        if verdict == "missed":
            worse.append(f"{r[2]} (icon {r[0]} at {r[1]} stitches, worse than its own colours"
                         " snapped to threads)")
    print()
    print("\n".join(aims))
    if worse:
        print(f"FAILED: the game is worse than its baseline at {worse} colours")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
