"""The game's own icon for the desktop: a rose cross stitch on a linen square.

The same picture as the window icon the game draws for itself (GameScene::WindowIcon): a square
with rounded corners in the panel's linen, the holes of the cloth every 32 px (at 256 px), and
two rose bars from corner to corner with round ends and a faint dark rim, so it reads small.
Written as the scalable SVG and as PNGs at the hicolor theme's sizes, each drawn at its own size
with one pixel of anti-aliasing (not scaled from another), so the small ones stay sharp.
"""

import math
import os

from PIL import Image

APP_ID = "io.github.stitchbook.stitchbook"
SIZES = (16, 32, 48, 64, 128, 256, 512)

# At 256 px, as the game draws it.
SIDE = 256.0
CORNER = 48.0
HALF_WIDTH = 26.0
REACH = 70.0
RIM = 6.0
HOLE_STEP = 32.0
HOLE_SIZE = 4.0

LINEN = (1.0, 0.988, 0.965)
INK = (0.29, 0.24, 0.21)
ROSE = (0.84, 0.42, 0.40)


def _hex(c):
    return "#" + "".join(f"{round(v * 255):02x}" for v in c)


def svg():
    """The icon as an SVG document (a 256 x 256 view box)."""
    d = REACH / math.sqrt(2)
    lo, hi = SIDE / 2 - d, SIDE / 2 + d
    holes = []
    step = int(HOLE_STEP)
    for y in range(0, int(SIDE), step):
        for x in range(0, int(SIDE), step):
            holes.append(f'<rect x="{x}" y="{y}" width="{HOLE_SIZE:g}" height="{HOLE_SIZE:g}"/>')
    bars = (f'<line x1="{lo:.3f}" y1="{lo:.3f}" x2="{hi:.3f}" y2="{hi:.3f}"/>'
            f'<line x1="{lo:.3f}" y1="{hi:.3f}" x2="{hi:.3f}" y2="{lo:.3f}"/>')
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        '  <title>Stitchbook</title>\n'
        '  <defs><clipPath id="square"><rect width="256" height="256" '
        f'rx="{CORNER:g}"/></clipPath></defs>\n'
        '  <g clip-path="url(#square)">\n'
        f'    <rect width="256" height="256" fill="{_hex(LINEN)}"/>\n'
        f'    <g fill="{_hex(INK)}" fill-opacity="0.12">{"".join(holes)}</g>\n'
        f'    <g stroke="{_hex(INK)}" stroke-opacity="0.35" stroke-width="{2 * (HALF_WIDTH + RIM):g}" '
        f'stroke-linecap="round">{bars}</g>\n'
        f'    <g stroke="{_hex(ROSE)}" stroke-width="{2 * HALF_WIDTH:g}" '
        f'stroke-linecap="round">{bars}</g>\n'
        '  </g>\n'
        '</svg>\n')


def _coverage(distance):
    return min(max(0.5 - distance, 0.0), 1.0)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def png(size):
    """The icon drawn at `size` x `size` pixels (RGBA)."""
    k = size / SIDE
    corner, half, reach, rim = CORNER * k, HALF_WIDTH * k, REACH * k, RIM * k
    # Below 64 px a hole would be less than a pixel: the cloth is plain.
    holes = size >= 64
    step, hole = HOLE_STEP * k, HOLE_SIZE * k
    img = Image.new("RGBA", (size, size))
    px = img.load()
    r = 1 / math.sqrt(2)
    for y in range(size):
        for x in range(size):
            cx = x + 0.5 - size / 2
            cy = y + 0.5 - size / 2
            qx = abs(cx) - (size / 2 - corner)
            qy = abs(cy) - (size / 2 - corner)
            outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - corner
            c = LINEN
            if holes and (x % step) < hole and (y % step) < hole:
                c = _mix(LINEN, INK, 0.12)
            bars = 1e9
            for sign in (1, -1):
                along = min(max((cx + sign * cy) * r, -reach), reach)
                bars = min(bars, math.hypot(cx - along * r, cy - sign * along * r) - half)
            c = _mix(c, INK, _coverage(bars - rim) * 0.35)
            c = _mix(c, ROSE, _coverage(bars))
            a = _coverage(outside)
            px[x, y] = tuple(round(v * 255) for v in c) + (round(a * 255),)
    return img


def files():
    """Every file of the icon: its path under the icon folder and its bytes or image."""
    out = {os.path.join("hicolor", "scalable", "apps", APP_ID + ".svg"): svg()}
    for size in SIZES:
        out[os.path.join("hicolor", f"{size}x{size}", "apps", APP_ID + ".png")] = png(size)
    return out


def write(folder):
    for rel, content in files().items():
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, str):
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
        else:
            content.save(path, optimize=True)
    return len(SIZES) + 1


def stale(folder):
    """The files under `folder` that differ from what this module draws now."""
    differ = []
    for rel, content in files().items():
        path = os.path.join(folder, rel)
        try:
            if isinstance(content, str):
                with open(path, encoding="utf-8") as f:
                    same = f.read() == content
            else:
                with Image.open(path) as committed:
                    same = committed.size == content.size and \
                        committed.convert("RGBA").tobytes() == content.tobytes()
        except OSError:
            same = False
        if not same:
            differ.append(rel)
    return differ
