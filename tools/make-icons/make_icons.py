#!/usr/bin/python3
"""Draw Stitchbook's interface icons and small UI sprites.

Every icon is pixel art on a 16 x 16 grid of "stitches", written below as text ('#' is a
stitch, '.' is empty). Each stitch becomes a 6 x 6 pixel cell of the 96 x 96 PNG, drawn
as a tiny cross stitch: the two crossing threads are fully opaque and the four small
gaps between the thread ends stay a little see-through, so the icon keeps a clean
silhouette at small sizes and shows the fabric texture when large. Icons are white on
transparent; the game tints them.

Also draws three plain sprites: a 9-slice rounded rectangle, an anti-aliased disc and a
confetti flake.

Also draws the game's own icon for the desktop's menu (app_icon.py): an SVG and PNGs at the
hicolor theme's sizes, into packaging/icons/hicolor/.

Usage: make_icons.py [--out DIR] [--sheet PNG] [--style stitch|solid] [--app-out DIR]
       make_icons.py --app-icons DIR
  --out DIR    icon folder (default: assets/ui/icons next to the tools folder)
  --app-out DIR  the desktop icon's theme folder (default: packaging/icons)
  --sheet PNG  contact sheet of all icons (default: build/icon-sheet.png)
  --style      'stitch' (default) or 'solid' cells
  --app-icons  only the browser page's installable icons, 192 and 512 px, into DIR
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw

import app_icon

GRID = 16
CELL = 6
SIZE = GRID * CELL  # 96

# Opacity of the gaps between the thread ends inside one stitch (0..255).
GAP_ALPHA = 150

ICONS = {
    "pen": [
        "................",
        "............##..",
        "............###.",
        "..........##.##.",
        ".........####...",
        "........#####...",
        ".......#####....",
        "......#####.....",
        ".....#####......",
        "....#####.......",
        "....####........",
        "...####.........",
        "...##...........",
        "..#.............",
        ".#..............",
        "................",
    ],
    "hand": [
        "................",
        ".......##.......",
        "....##.##.##....",
        "....##.##.##....",
        "....##.##.##.##.",
        "....##.##.##.##.",
        "....##.##.##.##.",
        "....##.##.##.##.",
        ".##.###########.",
        ".###.##########.",
        "..###.#########.",
        "...############.",
        "....###########.",
        ".....#########..",
        "......#######...",
        "................",
    ],
    "undo": [
        "................",
        "................",
        ".....#..........",
        "....##..........",
        "...#########....",
        "..###########...",
        "...##########...",
        "....##.....###..",
        ".....#......##..",
        "............##..",
        "............##..",
        "...........###..",
        "....#########...",
        "....########....",
        "................",
        "................",
    ],
    "share": [
        "................",
        ".......##.......",
        "......####......",
        ".....######.....",
        "....###..###....",
        ".......##.......",
        ".......##.......",
        ".......##.......",
        "..##...##...##..",
        "..##...##...##..",
        "..##........##..",
        "..##........##..",
        "..############..",
        "..############..",
        "................",
        "................",
    ],
    # A picture (a frame with the sun and a hill) with a plus: bring a picture of your own.
    "my_pictures": [
        "................",
        "##########......",
        "##########......",
        "##......##......",
        "##.##...##......",
        "##.##...##......",
        "##......##......",
        "##...#..##......",
        "##..###.##......",
        "##.#####....##..",
        "########....##..",
        "########..######",
        "..........######",
        "............##..",
        "............##..",
        "................",
    ],
    "find": [
        "................",
        ".......##.......",
        ".......##.......",
        "....########....",
        "...###....###...",
        "..##........##..",
        "..##...##...##..",
        "####..####..####",
        "####..####..####",
        "..##...##...##..",
        "..##........##..",
        "...###....###...",
        "....########....",
        ".......##.......",
        ".......##.......",
        "................",
    ],
    "fill": [
        "................",
        "....##..........",
        "...#..#.........",
        "...#..##........",
        "...#.#..#.......",
        "...##....#......",
        "..##......#.....",
        ".##........#....",
        "##..........#...",
        ".############...",
        "..##########..#.",
        "...########..###",
        "....######..####",
        ".....####...####",
        "......##.....##.",
        "................",
    ],
    "zoom_in": [
        "................",
        "....######......",
        "...########.....",
        "..###....###....",
        ".###..##..###...",
        ".##...##...##...",
        ".##.######.##...",
        ".##.######.##...",
        ".##...##...##...",
        ".###..##..###...",
        "..###....####...",
        "...#########....",
        "....######.###..",
        "...........####.",
        "............###.",
        "................",
    ],
    "zoom_out": [
        "................",
        "....######......",
        "...########.....",
        "..###....###....",
        ".###......###...",
        ".##........##...",
        ".##.######.##...",
        ".##.######.##...",
        ".##........##...",
        ".###......###...",
        "..###....####...",
        "...#########....",
        "....######.###..",
        "...........####.",
        "............###.",
        "................",
    ],
    "menu": [
        "................",
        "................",
        "..############..",
        "..############..",
        "................",
        "................",
        "................",
        "..############..",
        "..############..",
        "................",
        "................",
        "................",
        "..############..",
        "..############..",
        "................",
        "................",
    ],
    "clear": [
        "................",
        "................",
        "....####........",
        "...#####...##...",
        "..###.....####..",
        ".###.....######.",
        ".##........##...",
        ".##........##...",
        ".##........##...",
        ".##........##...",
        ".###......###...",
        "..###....###....",
        "...########.....",
        "....######......",
        "................",
        "................",
    ],
    "star": [
        "................",
        ".......##.......",
        ".......##.......",
        "......####......",
        "......####......",
        ".##############.",
        "..############..",
        "...##########...",
        "....########....",
        "....########....",
        "...##########...",
        "...####..####...",
        "..####....####..",
        "..##........##..",
        "................",
        "................",
    ],
    "lock": [
        "................",
        "......####......",
        ".....######.....",
        "....###..###....",
        "....##....##....",
        "....##....##....",
        "....##....##....",
        "..############..",
        "..############..",
        "..#####..#####..",
        "..#####..#####..",
        "..#####..#####..",
        "..############..",
        "..############..",
        "................",
        "................",
    ],
    "settings": [
        "................",
        "......####......",
        "..##..####..##..",
        "..############..",
        "...##########...",
        "...####..####...",
        ".#####....#####.",
        ".####......####.",
        ".####......####.",
        ".#####....#####.",
        "...####..####...",
        "...##########...",
        "..############..",
        "..##..####..##..",
        "......####......",
        "................",
    ],
    "help": [
        "................",
        ".....######.....",
        "....########....",
        "...###....###...",
        "...##......##...",
        "...........##...",
        "..........###...",
        ".........###....",
        "........###.....",
        ".......###......",
        ".......##.......",
        "................",
        ".......##.......",
        ".......##.......",
        "................",
        "................",
    ],
    "exit": [
        "................",
        ".#######........",
        ".#######........",
        ".##.............",
        ".##.......##....",
        ".##.......###...",
        ".##.......####..",
        ".##..##########.",
        ".##..##########.",
        ".##.......####..",
        ".##.......###...",
        ".##.......##....",
        ".##.............",
        ".#######........",
        ".#######........",
        "................",
    ],
    "options": [
        "................",
        ".......##.......",
        "......####......",
        "......####......",
        ".......##.......",
        "................",
        ".......##.......",
        "......####......",
        "......####......",
        ".......##.......",
        "................",
        ".......##.......",
        "......####......",
        "......####......",
        ".......##.......",
        "................",
    ],
    "sound_on": [
        "................",
        ".......#........",
        "......##...#....",
        ".....###...##...",
        "....####....##..",
        ".#######.#...##.",
        ".#######.##..##.",
        ".#######.##..##.",
        ".#######.##..##.",
        ".#######.##..##.",
        ".#######.#...##.",
        "....####....##..",
        ".....###...##...",
        "......##...#....",
        ".......#........",
        "................",
    ],
    "sound_off": [
        "................",
        ".......#........",
        "......##........",
        ".....###........",
        "....####........",
        ".#######.#....#.",
        ".#######.##..##.",
        ".#######..####..",
        ".#######..####..",
        ".#######.##..##.",
        ".#######.#....#.",
        "....####........",
        ".....###........",
        "......##........",
        ".......#........",
        "................",
    ],
    "arrow_up": [
        "................",
        "................",
        "................",
        "................",
        ".......##.......",
        "......####......",
        ".....######.....",
        "....###..###....",
        "...###....###...",
        "..###......###..",
        "..##........##..",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    "back": [
        "................",
        "................",
        ".......##.......",
        "......###.......",
        ".....###........",
        "....###.........",
        "...###..........",
        "..#############.",
        "..#############.",
        "...###..........",
        "....###.........",
        ".....###........",
        "......###.......",
        ".......##.......",
        "................",
        "................",
    ],
    "previous": [
        "................",
        "................",
        ".........##.....",
        "........###.....",
        ".......###......",
        "......###.......",
        ".....###........",
        "....###.........",
        "....###.........",
        ".....###........",
        "......###.......",
        ".......###......",
        "........###.....",
        ".........##.....",
        "................",
        "................",
    ],
    "skip": [
        "................",
        "................",
        "................",
        ".#....#.....##..",
        ".##...##....##..",
        ".###..###...##..",
        ".####.####..##..",
        ".##########.##..",
        ".##########.##..",
        ".####.####..##..",
        ".###..###...##..",
        ".##...##....##..",
        ".#....#.....##..",
        "................",
        "................",
        "................",
    ],
    "more_games": [
        "................",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        "................",
        "................",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        ".######..######.",
        "................",
    ],
    "privacy": [
        "................",
        ".......##.......",
        ".....######.....",
        "..############..",
        "..#####..#####..",
        "..####....####..",
        "..####....####..",
        "..#####..#####..",
        "..#####..#####..",
        "...####..####...",
        "...####..####...",
        "....########....",
        ".....######.....",
        "......####......",
        ".......##.......",
        "................",
    ],
}


def mirrored(rows):
    """The picture flipped left to right."""
    return [row[::-1] for row in rows]


def flipped(rows):
    """The picture flipped top to bottom."""
    return list(reversed(rows))


# Icons that are plain mirror images of another one.
ICONS["next"] = mirrored(ICONS["previous"])
ICONS["redo"] = mirrored(ICONS["undo"])
ICONS["arrow_down"] = flipped(ICONS["arrow_up"])

ICON_ORDER = [
    "pen", "hand", "zoom_in", "zoom_out", "menu", "clear", "star", "lock", "settings",
    "help", "exit", "options", "sound_on", "sound_off", "arrow_up", "arrow_down", "back",
    "previous", "next", "skip", "more_games", "privacy", "undo", "redo", "find",
    "share", "my_pictures", "fill",
]


def check_grid(name, rows):
    """Raise ValueError unless `rows` is a GRID x GRID picture of '#' and '.'."""
    if len(rows) != GRID:
        raise ValueError(f"{name}: {len(rows)} rows, want {GRID}")
    for i, row in enumerate(rows):
        if len(row) != GRID or set(row) - {"#", "."}:
            raise ValueError(f"{name}: row {i} is {row!r}")


def stitch_cell(style):
    """Alpha pattern of one stitch, CELL x CELL values 0..255."""
    if style == "solid":
        return [[255] * CELL for _ in range(CELL)]
    cell = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            on_thread = abs(x - y) <= 1 or abs(x + y - (CELL - 1)) <= 1
            row.append(255 if on_thread else GAP_ALPHA)
        cell.append(row)
    return cell


def render_icon(rows, style):
    """A SIZE x SIZE white RGBA image of the picture."""
    cell = stitch_cell(style)
    img = Image.new("RGBA", (SIZE, SIZE), (255, 255, 255, 0))
    px = img.load()
    for gy, row in enumerate(rows):
        for gx, ch in enumerate(row):
            if ch != "#":
                continue
            for y in range(CELL):
                for x in range(CELL):
                    px[gx * CELL + x, gy * CELL + y] = (255, 255, 255, cell[y][x])
    return img


def supersampled(size, draw, factor=8):
    """A white RGBA sprite of `size` whose alpha is `draw(ImageDraw, scale)` drawn at
    `factor` times the size and averaged down (anti-aliasing)."""
    w, h = size
    mask = Image.new("L", (w * factor, h * factor), 0)
    draw(ImageDraw.Draw(mask), factor)
    mask = mask.resize((w, h), Image.BOX)
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    img.putalpha(mask)
    return img


def rounded_rect():
    """64 x 64 rounded rectangle with 16 px corners, for 9-slice scaling."""
    return supersampled((64, 64), lambda d, s: d.rounded_rectangle(
        (0, 0, 64 * s - 1, 64 * s - 1), radius=16 * s, fill=255))


def circle():
    """128 x 128 disc touching the edges."""
    return supersampled((128, 128), lambda d, s: d.ellipse(
        (0, 0, 128 * s - 1, 128 * s - 1), fill=255))


def confetti():
    """16 x 16 flake: a square with softly rounded corners, a little inset."""
    return supersampled((16, 16), lambda d, s: d.rounded_rectangle(
        (2 * s, 3 * s, 14 * s - 1, 13 * s - 1), radius=2 * s, fill=255))


def contact_sheet(icons, scale_to=(96, 48)):
    """All icons on a grey and a coloured background at the given sizes, labelled."""
    cols = 6
    label_h = 14
    tile_w = sum(scale_to) + 3 * 8
    tile_h = max(scale_to) + label_h + 8
    rows = (len(icons) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * tile_w, rows * tile_h * 2), (40, 40, 48))
    d = ImageDraw.Draw(sheet)
    backgrounds = ((60, 62, 72), (205, 92, 120))
    for band, bg in enumerate(backgrounds):
        for i, (name, img) in enumerate(icons):
            tx = (i % cols) * tile_w
            ty = (band * rows + i // cols) * tile_h
            d.rectangle((tx + 2, ty + 2, tx + tile_w - 3, ty + tile_h - 3), fill=bg)
            x = tx + 8
            for s in scale_to:
                if img.size == (s, s):
                    small = img
                else:
                    grow = img.width < s
                    small = img.resize((s, s), Image.NEAREST if grow else Image.LANCZOS)
                sheet.paste(small, (x, ty + 6), small)
                x += s + 8
            d.text((tx + 8, ty + tile_h - label_h - 2), name, fill=(230, 230, 230))
    return sheet


def app_icons(folder):
    """Write the browser page's icon-192.png and icon-512.png into `folder`: the game's own icon,
    as the desktop's menu shows it."""
    os.makedirs(folder, exist_ok=True)
    for size in (192, 512):
        app_icon.png(size).save(os.path.join(folder, f"icon-{size}.png"), optimize=True)


def tools_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def check_committed(folder, style):
    """Compare every committed icon and sprite, pixel by pixel, with what the grids draw now."""
    expected = {name: render_icon(ICONS[name], style) for name in ICON_ORDER}
    expected.update({"rounded_rect": rounded_rect(), "circle": circle(), "confetti": confetti()})
    stale = []
    for name, img in expected.items():
        path = os.path.join(folder, name + ".png")
        try:
            with Image.open(path) as committed:
                same = committed.convert("RGBA").tobytes() == img.convert("RGBA").tobytes() \
                    and committed.size == img.size
        except OSError:
            same = False
        if not same:
            stale.append(name)
    if stale:
        print("differs from its grid: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"all {len(expected)} icons and sprites match their grids")
    return 0


def check_app_icon(folder):
    """Compare the committed desktop icon files with what app_icon draws now."""
    stale = app_icon.stale(folder)
    if stale:
        print("desktop icon differs: " + ", ".join(stale), file=sys.stderr)
        return 1
    print("the desktop icon matches at every size")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description="Draw the game's icons and UI sprites.")
    parser.add_argument("--out", default=os.path.join(tools_root(), "assets", "ui", "icons"))
    parser.add_argument("--sheet", default=os.path.join(tools_root(), "build", "icon-sheet.png"))
    parser.add_argument("--style", choices=("stitch", "solid"), default="stitch")
    parser.add_argument("--app-out", default=os.path.join(tools_root(), "packaging", "icons"))
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if a committed icon differs from its grid")
    parser.add_argument("--app-icons", metavar="DIR",
                        help="only write the browser page's icons (192 and 512 px) into DIR")
    args = parser.parse_args(argv)
    if args.app_icons:
        app_icons(args.app_icons)
        return 0

    missing = [n for n in ICON_ORDER if n not in ICONS]
    if missing:
        print("no picture for: " + ", ".join(missing), file=sys.stderr)
        return 1
    if args.check:
        return check_committed(args.out, args.style) | check_app_icon(args.app_out)
    os.makedirs(args.out, exist_ok=True)
    rendered = []
    for name in ICON_ORDER:
        check_grid(name, ICONS[name])
        img = render_icon(ICONS[name], args.style)
        img.save(os.path.join(args.out, name + ".png"), optimize=True)
        rendered.append((name, img))
    sprites = {"rounded_rect": rounded_rect(), "circle": circle(), "confetti": confetti()}
    for name, img in sprites.items():
        img.save(os.path.join(args.out, name + ".png"), optimize=True)
    os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
    contact_sheet(rendered + list(sprites.items())).save(args.sheet)
    print(f"wrote {len(rendered)} icons and {len(sprites)} sprites to {args.out}")
    print(f"contact sheet: {args.sheet}")
    count = app_icon.write(args.app_out)
    print(f"wrote the desktop icon at {count - 1} sizes and as SVG to {args.app_out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
