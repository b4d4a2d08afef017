"""Turns one vector picture (SVG text) into a small pixel-art picture for the game.

The game makes one stitch cell of every pixel whose alpha is not 0, and the player paints by
number, so a good picture has few, clearly different colours, crisp edges and no stray cells.
A plain area average of the vector art would turn every anti-aliased edge into a new muddy
colour; instead this converter works from the real fill colours of the art:

1. rasterise the art large (about 1024 px on the long side), trimmed to its visible box and
   fitted so that the long side spans exactly N cells, each cell S x S sub-pixels;
2. palette = the exact colours that cover at least a quarter of a cell, merged when CIELAB
   delta E < 6;
3. a cell is opaque at >= 50 % coverage and takes the palette colour with the best area score,
   mildly boosted by its contrast with the surrounding colour (eyes and mouths survive);
4. thin strokes claim the cells they cross, small features that won no cell get their best cell;
5. colours of fewer than 3 cells are dropped unless they stand out (delta E >= 30), then colours
   are merged until at most 16 remain, all at least delta E 10 apart;
6. isolated cells are removed (kept when they stand out, like pupils), one-cell holes filled;
7. a few sub-cell grid offsets are tried and the one with the least CIELAB error is kept;
8. pale pictures and pictures of fewer than four colours get an outline in a darker shade of their
   own colours (in a colourful picture only its pale border colours are darkened, similar shades
   are shared and the outline never takes the picture past 16 colours).

Everything is deterministic: the same SVG and options always give the same pixels.
"""

from __future__ import annotations

import dataclasses
import io
import math
import re
import shutil
import subprocess

import numpy as np
from PIL import Image
from scipy import ndimage

RSVG = "rsvg-convert"


class ConvertError(Exception):
    """A picture that cannot be converted (bad SVG, empty art, renderer failure)."""


@dataclasses.dataclass
class Options:
    """Tweaks of one conversion; the defaults suit flat emoji art."""

    cells: int = 32                 # long side of the picture in cells
    probe_px: int = 1024            # size of the large raster on the long side
    min_subpixels: int = 8          # sub-pixels per cell at least
    coverage: float = 0.5           # a cell is opaque from this coverage on
    palette_min_area: float = 0.25  # a fill colour must cover this many cells to count
    palette_merge_de: float = 6.0   # fill colours closer than this are one colour
    contrast_boost: float = 0.6     # boost of a colour's area score at full contrast
    stroke_width: float = 0.55      # strokes thinner than this (in cells) are "thin"
    stroke_claim: float = 0.5       # a thin stroke claims a cell it crosses for this length
    min_cells: int = 3              # colours with fewer cells are dropped ...
    stand_out_de: float = 30.0      # ... unless they differ this much from the rest
    max_colors: int = 16
    min_colors: int = 4             # pictures with fewer colours get an outline (auto)
    min_color_de: float = 10.0      # final colours are at least this far apart
    offsets: int = 4                # grid offsets tried per axis (steps of 1/offsets cell)
    outline: str = "auto"           # "auto", "yes" or "no"
    outline_share_de: float = 18.0  # border colours whose dark shades are this close share one
    outline_lightness: float = 60.0  # in colourful pictures only border colours this light get one
    pale_lightness: float = 80.0    # mean L* above which a picture counts as pale ...
    pale_chroma: float = 30.0       # ... when its mean chroma is also below this
    native: bool = False            # art is already pixel art on a unit grid (scale = cells/px)


@dataclasses.dataclass
class Result:
    """A converted picture: rgba is H x W x 4 uint8, row 0 at the top, alpha 0 or 255."""

    rgba: np.ndarray
    colors: list                    # the distinct (r, g, b) of the picture
    cells: int                      # number of opaque cells
    error: float                    # mean CIELAB error per cell of the chosen grid
    offset: tuple                   # chosen grid offset in sub-pixels (x, y)
    outlined: bool


# ---------------------------------------------------------------------------------------------
# Colour


def srgb_to_lab(rgb: np.ndarray) -> np.ndarray:
    """sRGB in 0..255 (any shape ending in 3) to CIELAB (D65)."""
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124564, 0.3575761, 0.1804375],
                  [0.2126729, 0.7151522, 0.0721750],
                  [0.0193339, 0.1191920, 0.9503041]])
    xyz = c @ m.T / np.array([0.95047, 1.0, 1.08883])
    d = 6.0 / 29.0
    f = np.where(xyz > d ** 3, np.cbrt(xyz), xyz / (3 * d * d) + 4.0 / 29.0)
    lab = np.empty_like(f)
    lab[..., 0] = 116.0 * f[..., 1] - 16.0
    lab[..., 1] = 500.0 * (f[..., 0] - f[..., 1])
    lab[..., 2] = 200.0 * (f[..., 1] - f[..., 2])
    return lab


def lab_to_srgb(lab: np.ndarray) -> np.ndarray:
    """CIELAB (D65) to sRGB 0..255 as ints, clipped to the gamut."""
    lab = np.asarray(lab, dtype=np.float64)
    fy = (lab[..., 0] + 16.0) / 116.0
    fx = fy + lab[..., 1] / 500.0
    fz = fy - lab[..., 2] / 200.0
    f = np.stack([fx, fy, fz], axis=-1)
    d = 6.0 / 29.0
    xyz = np.where(f > d, f ** 3, 3 * d * d * (f - 4.0 / 29.0)) * np.array([0.95047, 1.0, 1.08883])
    m = np.array([[3.2404542, -1.5371385, -0.4985314],
                  [-0.9692660, 1.8760108, 0.0415560],
                  [0.0556434, -0.2040259, 1.0572252]])
    c = np.clip(xyz @ m.T, 0.0, 1.0)
    c = np.where(c <= 0.0031308, 12.92 * c, 1.055 * c ** (1 / 2.4) - 0.055)
    return np.clip(np.round(c * 255.0), 0, 255).astype(np.int64)


def delta_e(a: np.ndarray, b: np.ndarray) -> np.ndarray:
    """CIE76 colour difference of Lab colours (broadcasting)."""
    return np.sqrt(((np.asarray(a) - np.asarray(b)) ** 2).sum(axis=-1))


# ---------------------------------------------------------------------------------------------
# SVG rendering

_SVG_TAG = re.compile(r"<svg\b[^>]*>", re.IGNORECASE | re.DOTALL)
_SIZE_ATTR = re.compile(
    r"""\s(width|height|viewBox|preserveAspectRatio|x|y)\s*=\s*("[^"]*"|'[^']*')""",
    re.IGNORECASE)
_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def have_renderer() -> bool:
    """True when the SVG renderer is installed."""
    return shutil.which(RSVG) is not None


def view_box(svg: str) -> tuple:
    """The (x, y, w, h) user-space box of the SVG's root element."""
    m = _SVG_TAG.search(svg)
    if not m:
        raise ConvertError("no <svg> element")
    tag = m.group(0)
    attrs = {k.lower(): v[1:-1] for k, v in _SIZE_ATTR.findall(tag)}
    if "viewbox" in attrs:
        nums = [float(n) for n in _NUMBER.findall(attrs["viewbox"])]
        if len(nums) == 4 and nums[2] > 0 and nums[3] > 0:
            return tuple(nums)
    w = _NUMBER.match(attrs.get("width", "").strip() or "x")
    h = _NUMBER.match(attrs.get("height", "").strip() or "x")
    if w and h and float(w.group(0)) > 0 and float(h.group(0)) > 0:
        return (0.0, 0.0, float(w.group(0)), float(h.group(0)))
    raise ConvertError("SVG has neither a usable viewBox nor width and height")


def render(svg: str, box: tuple, width_px: int, height_px: int) -> np.ndarray:
    """Rasterises the user-space box of the SVG to width x height pixels (straight RGBA)."""
    m = _SVG_TAG.search(svg)
    if not m:
        raise ConvertError("no <svg> element")
    if not (0 < width_px <= 8192 and 0 < height_px <= 8192):
        raise ConvertError(f"render size {width_px}x{height_px} out of range")
    tag = _SIZE_ATTR.sub("", m.group(0))
    x, y, w, h = box
    new_attrs = (f' viewBox="{x:.6f} {y:.6f} {w:.6f} {h:.6f}" width="{width_px}"'
                 f' height="{height_px}" preserveAspectRatio="none"')
    tag = tag[:4] + new_attrs + tag[4:]
    text = svg[:m.start()] + tag + svg[m.end():]
    try:
        proc = subprocess.run([RSVG, "-f", "png"], input=text.encode("utf-8"),
                              capture_output=True, timeout=120, check=False)
    except (OSError, subprocess.TimeoutExpired) as err:
        raise ConvertError(f"renderer failed: {err}") from err
    if proc.returncode != 0 or not proc.stdout:
        raise ConvertError("renderer failed: " + proc.stderr.decode("utf-8", "replace").strip())
    with Image.open(io.BytesIO(proc.stdout)) as im:
        arr = np.asarray(im.convert("RGBA"))
    if arr.shape[0] != height_px or arr.shape[1] != width_px:
        raise ConvertError(f"renderer gave {arr.shape[1]}x{arr.shape[0]} pixels")
    return arr


def visible_box(svg: str, probe_px: int) -> tuple:
    """The user-space box of the art's visible pixels."""
    vx, vy, vw, vh = view_box(svg)
    scale = probe_px / max(vw, vh)
    pw, ph = max(1, round(vw * scale)), max(1, round(vh * scale))
    img = render(svg, (vx, vy, vw, vh), pw, ph)
    ys, xs = np.nonzero(img[..., 3] >= 32)
    if len(xs) == 0:
        raise ConvertError("the picture is empty")
    sx, sy = vw / pw, vh / ph
    return (vx + xs.min() * sx, vy + ys.min() * sy,
            (xs.max() + 1 - xs.min()) * sx, (ys.max() + 1 - ys.min()) * sy)


# ---------------------------------------------------------------------------------------------
# Conversion


def _block_sum(a: np.ndarray, s: int) -> np.ndarray:
    """Sums s x s blocks of the last two axes (their lengths are multiples of s)."""
    *lead, h, w = a.shape
    return a.reshape(*lead, h // s, s, w // s, s).sum(axis=(-1, -3))


class _Art:
    """The large raster of one picture and everything about it that does not depend on the grid
    offset: palette, per-pixel palette labels, thin strokes and small features."""

    def __init__(self, img: np.ndarray, s: int, opt: Options):
        self.s = s
        self.opt = opt
        self.alpha = img[..., 3].astype(np.float64) / 255.0
        rgb = img[..., :3]
        visible = img[..., 3] > 0
        # Unique colours keep the Lab work small: anti-aliasing makes a few thousand at most.
        flat = (rgb[..., 0].astype(np.int64) << 16) | (rgb[..., 1].astype(np.int64) << 8) \
            | rgb[..., 2].astype(np.int64)
        keys, inverse = np.unique(flat[visible], return_inverse=True)
        key_rgb = np.stack([(keys >> 16) & 255, (keys >> 8) & 255, keys & 255], axis=-1)
        key_lab = srgb_to_lab(key_rgb)
        self.palette_rgb, self.palette_lab = self._palette(img, flat, s)
        d = delta_e(key_lab[:, None, :], self.palette_lab[None, :, :])
        key_label = np.argmin(d, axis=1)
        self.label = np.full(img.shape[:2], -1, dtype=np.int64)
        self.label[visible] = key_label[inverse]
        self.lab = np.zeros(img.shape[:2] + (3,))
        self.lab[visible] = key_lab[inverse]
        k = len(self.palette_rgb)
        self.k = k
        self.pal_de = delta_e(self.palette_lab[:, None, :], self.palette_lab[None, :, :])
        solid = self.alpha >= 0.5
        self.masks = [(self.label == i) & solid for i in range(k)]
        self._strokes()
        self._features()

    def _palette(self, img, flat, s):
        """Exact fill colours covering at least a quarter of a cell, merged below delta E 6."""
        opt = self.opt
        full = img[..., 3] >= 250
        keys, counts = np.unique(flat[full], return_counts=True)
        min_count = opt.palette_min_area * s * s
        order = np.lexsort((keys, -counts))
        keys, counts = keys[order], counts[order]
        chosen = [(int(kk), int(c)) for kk, c in zip(keys, counts) if c >= min_count]
        if not chosen:
            # No flat fill at all (gradients): fall back to a small median-cut palette.
            pix = img[full][:, :3] if full.any() else img[img[..., 3] > 0][:, :3]
            if len(pix) == 0:
                raise ConvertError("the picture is empty")
            q = Image.fromarray(pix.reshape(1, -1, 3).astype(np.uint8)).quantize(
                8, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
            pal = np.array(q.getpalette()[:24]).reshape(-1, 3)
            used = np.unique(np.asarray(q))
            chosen = [((int(pal[u][0]) << 16) | (int(pal[u][1]) << 8) | int(pal[u][2]), 1)
                      for u in used]
        reps_rgb, reps_lab = [], []
        for key, _count in chosen:
            rgb = np.array([(key >> 16) & 255, (key >> 8) & 255, key & 255])
            lab = srgb_to_lab(rgb)
            if reps_lab and delta_e(np.array(reps_lab), lab).min() < opt.palette_merge_de:
                continue  # the more frequent neighbour speaks for it
            reps_rgb.append(rgb)
            reps_lab.append(lab)
        return np.array(reps_rgb), np.array(reps_lab)

    def _strokes(self):
        """Per colour, an image whose block sums give the length (px) of thin strokes in a cell."""
        s, opt = self.s, self.opt
        limit = opt.stroke_width * s
        size = max(3, int(round(0.6 * s)) | 1)
        self.stroke_len = []
        for i in range(self.k):
            m = self.masks[i]
            if not m.any():
                self.stroke_len.append(None)
                continue
            dt = ndimage.distance_transform_edt(m)
            local = ndimage.maximum_filter(dt, size=size) * 2.0
            thin = m & (local < limit)
            if thin.sum() < 0.5 * s:
                self.stroke_len.append(None)
                continue
            self.stroke_len.append(np.where(thin, 1.0 / np.maximum(local, 1.0), 0.0))

    def _features(self):
        """Small connected parts of one colour (pupils, noses, buttons) as pixel lists."""
        s = self.s
        self.features = []
        for i in range(self.k):
            lab_img, n = ndimage.label(self.masks[i], structure=np.ones((3, 3)))
            if n == 0:
                continue
            areas = ndimage.sum_labels(np.ones_like(lab_img), lab_img, index=np.arange(1, n + 1))
            slices = ndimage.find_objects(lab_img)
            for j in range(n):
                area = areas[j]
                if not (0.15 * s * s <= area <= 4.0 * s * s):
                    continue
                sl = slices[j]
                ys, xs = np.nonzero(lab_img[sl] == j + 1)
                self.features.append((i, float(area), ys + sl[0].start, xs + sl[1].start))
        # Largest first, colour index breaks ties: a fixed order keeps the result deterministic.
        self.features.sort(key=lambda f: (-f[1], f[0], int(f[2][0]), int(f[3][0])))


def _neighbour_sum(a: np.ndarray) -> np.ndarray:
    """Sum over the 3 x 3 neighbourhood of each cell, per leading channel."""
    out = np.zeros_like(a)
    h, w = a.shape[-2:]
    p = np.pad(a, [(0, 0)] * (a.ndim - 2) + [(1, 1), (1, 1)])
    for dy in range(3):
        for dx in range(3):
            out += p[..., dy:dy + h, dx:dx + w]
    return out


def _grid(art: _Art, ox: int, oy: int, wc: int, hc: int):
    """Converts the art on the grid that starts at sub-pixel (ox, oy); returns the colour
    index per cell (-1 transparent), the protected cells and the CIELAB error."""
    s, opt, k = art.s, art.opt, art.k
    ys, xs = slice(oy, oy + hc * s), slice(ox, ox + wc * s)
    alpha = art.alpha[ys, xs]
    label = art.label[ys, xs]
    area = np.stack([_block_sum(np.where(label == i, alpha, 0.0), s) for i in range(k)]) / (s * s)
    cover = _block_sum(alpha, s) / (s * s)

    # Area score, boosted by contrast with the colour that leads the neighbourhood.
    around = np.argmax(_neighbour_sum(area), axis=0)
    contrast = np.minimum(art.pal_de[:, around], 50.0) / 50.0  # k x hc x wc
    score = area * (1.0 + opt.contrast_boost * contrast)
    out = np.where(cover >= opt.coverage, np.argmax(score, axis=0), -1)
    protected = np.zeros(out.shape, dtype=bool)

    # Thin strokes claim the cells they cross for at least half a cell.
    best_len = np.zeros(out.shape)
    for i in range(k):
        sl = art.stroke_len[i]
        if sl is None:
            continue
        length = _block_sum(sl[ys, xs], s) / s
        winner = np.where(out >= 0, out, i)
        claim = (length >= opt.stroke_claim) & (length > best_len) \
            & ((art.pal_de[i][winner] >= 15.0) | (out < 0))
        out[claim] = i
        best_len[claim] = length[claim]
        protected |= claim

    # Small features that won no cell get the cell they cover most.
    for i, _area, fy, fx in art.features:
        cy, cx = (fy - oy) // s, (fx - ox) // s
        inside = (cy >= 0) & (cy < hc) & (cx >= 0) & (cx < wc)
        cy, cx = cy[inside], cx[inside]
        if len(cy) == 0:
            continue
        idx = cy * wc + cx
        if np.any(out.ravel()[np.unique(idx)] == i):
            continue
        counts = np.bincount(idx, minlength=hc * wc)
        best = int(np.argmax(counts))
        by, bx = divmod(best, wc)
        if protected[by, bx] or cover[by, bx] < 0.25:
            continue
        out[by, bx] = i
        protected[by, bx] = True

    _drop_rare(out, area, art)
    _merge(out, art)
    _clean(out, area, protected, art)

    # CIELAB error of the grid against the large raster.
    cell_idx = np.repeat(np.repeat(out, s, axis=0), s, axis=1)
    opaque = cell_idx >= 0
    cell_lab = art.palette_lab[np.maximum(cell_idx, 0)]
    de = delta_e(art.lab[ys, xs], cell_lab)
    miss = 100.0
    err = np.where(opaque, alpha * de + (1.0 - alpha) * miss, alpha * miss).sum() / (s * s)
    return out, protected, err


def _counts(out: np.ndarray, k: int) -> np.ndarray:
    return np.bincount(out[out >= 0].ravel(), minlength=k)


def _drop_rare(out, area, art):
    """Colours of fewer than min_cells cells go unless they stand out."""
    opt = art.opt
    while True:
        counts = _counts(out, art.k)
        used = np.nonzero(counts)[0]
        if len(used) <= 1:
            return
        rare = [int(i) for i in used if counts[i] < opt.min_cells
                and np.min([art.pal_de[i, j] for j in used if j != i]) < opt.stand_out_de]
        if not rare:
            return
        victim = min(rare, key=lambda i: (counts[i], i))
        others = [int(j) for j in used if j != victim]
        for y, x in zip(*np.nonzero(out == victim)):
            out[y, x] = max(others, key=lambda j: (area[j, y, x], -art.pal_de[victim, j], -j))


def _merge(out, art):
    """Merges the closest colours until at most max_colors remain, all min_color_de apart."""
    opt = art.opt
    while True:
        counts = _counts(out, art.k)
        used = [int(i) for i in np.nonzero(counts)[0]]
        if len(used) <= 1:
            return
        best = None
        for a in used:
            for b in used:
                if a < b and (best is None or art.pal_de[a, b] < best[0]):
                    best = (art.pal_de[a, b], a, b)
        if len(used) <= opt.max_colors and best[0] >= opt.min_color_de:
            return
        _de, a, b = best
        keep, lose = (a, b) if (counts[a], -a) >= (counts[b], -b) else (b, a)
        out[out == lose] = keep


def _clean(out, area, protected, art):
    """Removes isolated cells that do not stand out and fills one-cell holes."""
    h, w = out.shape
    p = np.pad(out, 1, constant_values=-1)
    result = out.copy()
    used = _counts(out, art.k) > 0
    for y in range(h):
        for x in range(w):
            c = out[y, x]
            block = p[y:y + 3, x:x + 3].ravel()
            nb = np.delete(block, 4)
            if c >= 0:
                if np.any(nb == c) or protected[y, x]:
                    continue
                opaque_nb = nb[nb >= 0]
                if len(opaque_nb) == 0:
                    if area[:, y, x].sum() < 0.8:
                        result[y, x] = -1
                    continue
                vals, cnt = np.unique(opaque_nb, return_counts=True)
                repl = int(vals[np.lexsort((vals, -cnt))[0]])
                if art.pal_de[c, repl] >= art.opt.stand_out_de and area[c, y, x] >= 0.3:
                    continue  # a one-cell feature that stands out, like a pupil
                result[y, x] = repl
            else:
                four = [p[y, x + 1], p[y + 2, x + 1], p[y + 1, x], p[y + 1, x + 2]]
                if min(four) < 0:
                    continue
                # Only colours still in the picture: a dropped or merged one must not return.
                hole_area = np.where(used, area[:, y, x], 0.0)
                if hole_area.sum() > 0:
                    result[y, x] = int(np.argmax(hole_area))
                else:
                    vals, cnt = np.unique(four, return_counts=True)
                    result[y, x] = int(vals[np.lexsort((vals, -cnt))[0]])
    out[...] = result


def _outline(rgb_cells: np.ndarray, opaque: np.ndarray, opt: Options) -> bool:
    """Darkens the border cells of pale pictures and of pictures with few colours, in place;
    True when it did."""
    colors = np.unique(rgb_cells[opaque].reshape(-1, 3), axis=0)
    lab = srgb_to_lab(colors)
    cell_lab = srgb_to_lab(rgb_cells[opaque].reshape(-1, 3))
    mean_l = cell_lab[:, 0].mean()
    mean_chroma = np.hypot(cell_lab[:, 1], cell_lab[:, 2]).mean()
    pale = mean_l >= opt.pale_lightness and mean_chroma < opt.pale_chroma
    wanted = opt.outline == "yes" or (opt.outline == "auto" and (len(colors) < opt.min_colors or pale))
    if not wanted:
        return False
    p = np.pad(opaque, 1, constant_values=False)
    border = opaque & ~(p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:])
    if border.sum() == opaque.sum():
        return False  # a picture all border would just change colour
    # One darker shade per colour on the border, most used first ...
    on_border = [(int(np.all(rgb_cells[border] == rgb, axis=-1).sum()), i)
                 for i, rgb in enumerate(colors)]
    # A picture of few colours is outlined all round; in a colourful one only the pale colours
    # need it, and their shades are all the outline adds.
    few = len(colors) < opt.min_colors
    on_border = sorted([(n, i) for n, i in on_border
                        if n and (few or lab[i][0] >= opt.outline_lightness)],
                       key=lambda t: (-t[0], t[1]))
    if not on_border:
        return False
    shades = []      # [lab, rgb, border cells]
    target = {}      # colour index -> index into shades
    for n, i in on_border:
        dark = lab[i].copy()
        dark[0] = max(8.0, lab[i][0] * 0.55 - 5.0)
        dark[1:] *= 1.1
        dark = srgb_to_lab(lab_to_srgb(dark))  # as it will be stored: clipped to the gamut
        # ... reusing a colour of the picture that is close and darker ...
        d = delta_e(lab, dark)
        j = int(np.argmin(d))
        if d[j] < opt.min_color_de:
            dark = lab[j]  # also keeps the outline from adding a near-duplicate colour
        # ... and sharing the shade of a similar colour, so an outline adds few colours.
        near = [k for k, sh in enumerate(shades) if delta_e(sh[0], dark) < opt.outline_share_de]
        if near:
            target[i] = near[0]
            shades[near[0]][2] += n
            continue
        target[i] = len(shades)
        shades.append([dark, None, n])
    # The outline may not push the picture past max_colors: merge the closest shades.
    new = lambda: sum(1 for sh in shades if sh is not None and  # noqa: E731
                      delta_e(lab, sh[0]).min() >= 0.5)
    while new() + len(colors) > opt.max_colors:
        live = [k for k, sh in enumerate(shades) if sh is not None]
        if len(live) <= 1:
            return False
        a, b = min(((a, b) for a in live for b in live if a < b),
                   key=lambda ab: delta_e(shades[ab[0]][0], shades[ab[1]][0]))
        keep, lose = (a, b) if shades[a][2] >= shades[b][2] else (b, a)
        shades[keep][2] += shades[lose][2]
        shades[lose] = None
        for i, k in target.items():
            if k == lose:
                target[i] = keep
    for sh in shades:
        if sh is not None:
            d = delta_e(lab, sh[0])
            j = int(np.argmin(d))
            sh[1] = colors[j] if d[j] < 0.5 else lab_to_srgb(sh[0])
    sel = {i: border & np.all(rgb_cells == colors[i], axis=-1) for i in target}
    for i, k in target.items():
        rgb_cells[sel[i]] = shades[k][1]
    return True


def convert_svg(svg: str, opt: Options) -> Result:
    """Converts SVG text to pixel art with the long side opt.cells cells."""
    if not (4 <= opt.cells <= 64):
        raise ConvertError(f"size of {opt.cells} cells is out of range 4..64")
    bx, by, bw, bh = visible_box(svg, opt.probe_px)
    n = opt.cells
    c = max(bw, bh) / n
    wc = max(1, math.ceil(bw / c - 1e-3))
    hc = max(1, math.ceil(bh / c - 1e-3))
    s = max(opt.min_subpixels, math.ceil(opt.probe_px / n))
    # One spare cell all round lets the grid slide by a fraction of a cell.
    x0 = bx - (wc * c - bw) / 2.0 - c
    y0 = by - (hc * c - bh) / 2.0 - c
    img = render(svg, (x0, y0, (wc + 2) * c, (hc + 2) * c), (wc + 2) * s, (hc + 2) * s)
    return convert_raster(img, s, wc, hc, opt)


def convert_raster(img: np.ndarray, s: int, wc: int, hc: int, opt: Options) -> Result:
    """Converts a raster whose art fits wc x hc cells of s px, framed by one spare cell."""
    art = _Art(img, s, opt)
    steps = max(1, opt.offsets)
    offs = sorted({int(round(i * s / steps)) for i in range(steps)})
    best = None
    for dy in offs:
        for dx in offs:
            gw, gh = wc + (1 if dx else 0), hc + (1 if dy else 0)
            out, _prot, err = _grid(art, s - dx, s - dy, gw, gh)
            rows = np.nonzero((out >= 0).any(axis=1))[0]
            cols = np.nonzero((out >= 0).any(axis=0))[0]
            if len(rows) == 0:
                continue
            out = out[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]
            if max(out.shape) > max(wc, hc):
                continue  # the long side must stay at the size asked for
            key = (round(err, 6), dy, dx)
            if best is None or key < best[0]:
                best = (key, out, (dx, dy))
    if best is None:
        raise ConvertError("no cell reached the coverage threshold")
    (err, _dy, _dx), out, offset = best
    opaque = out >= 0
    rgb = np.zeros(out.shape + (3,), dtype=np.int64)
    rgb[opaque] = art.palette_rgb[out[opaque]]
    outlined = _outline(rgb, opaque, opt)
    return _result(rgb, opaque, err, offset, outlined)


def _result(rgb, opaque, err, offset, outlined) -> Result:
    rgba = np.zeros(rgb.shape[:2] + (4,), dtype=np.uint8)
    rgba[opaque, :3] = rgb[opaque]
    rgba[opaque, 3] = 255
    colors = [tuple(int(v) for v in c) for c in np.unique(rgb[opaque].reshape(-1, 3), axis=0)]
    cells = int(opaque.sum())
    return Result(rgba, colors, cells, err / max(1, cells), offset, outlined)


def convert_native(svg: str, scale: int, opt: Options) -> Result:
    """Converts art drawn on a unit pixel grid (viewBox units = pixels): each art pixel becomes
    scale x scale cells; near-duplicate colours are merged, nothing else changes."""
    vx, vy, vw, vh = view_box(svg)
    w, h = int(round(vw)), int(round(vh))
    if not (1 <= w <= 64 and 1 <= h <= 64) or not (1 <= scale <= 4):
        raise ConvertError(f"native art of {w}x{h} at scale {scale} is out of range")
    img = render(svg, (vx, vy, vw, vh), w, h)
    opaque = img[..., 3] >= 128
    ys, xs = np.nonzero(opaque)
    if len(xs) == 0:
        raise ConvertError("the picture is empty")
    img = img[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    opaque = opaque[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    rgb = img[..., :3].astype(np.int64)
    # Merge colours closer than min_color_de into the more frequent one.
    keys, inv, counts = np.unique(rgb[opaque].reshape(-1, 3), axis=0, return_inverse=True,
                                  return_counts=True)
    lab = srgb_to_lab(keys)
    order = sorted(range(len(keys)), key=lambda i: (-counts[i], tuple(keys[i])))
    target = {}
    reps = []
    for i in order:
        close = [r for r in reps if delta_e(lab[r], lab[i]) < opt.min_color_de]
        target[i] = close[0] if close else i
        if not close:
            reps.append(i)
    mapped = np.array([keys[target[i]] for i in range(len(keys))])
    flat = rgb[opaque].reshape(-1, 3)
    flat[:] = mapped[inv.ravel()]
    rgb[opaque] = flat
    rgb = np.repeat(np.repeat(rgb, scale, axis=0), scale, axis=1)
    opaque = np.repeat(np.repeat(opaque, scale, axis=0), scale, axis=1)
    return _result(rgb, opaque, 0.0, (0, 0), False)
