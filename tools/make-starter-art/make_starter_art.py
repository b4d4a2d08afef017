#!/usr/bin/python3
"""Draw Stitchbook's starter pictures: the tutorial picture and the first two collections.

Every picture is written here by hand as a grid of characters, one character per pixel.
'.' is a transparent pixel; every other character is looked up in the picture's own
palette (a dict from character to an RGB triple) and becomes a fully opaque pixel.
The game turns each opaque pixel into one stitch cell and each distinct colour into one
palette entry, so the pictures use few, clearly different colours and no soft edges:
the PNGs hold only alpha 0 and alpha 255.

Edit a grid, run the tool again, and look at the preview sheet (every picture at x12 on
a light checkerboard) before committing the new PNGs.

Usage: make_starter_art.py [--root DIR] [--check]
  --root DIR  project folder to write into (default: two folders above this script)
  --check     write nothing; exit 1 if a committed picture differs from its grid
"""

import argparse
import itertools
import os
import sys

from PIL import Image, ImageDraw

TRANSPARENT = "."
PREVIEW_SCALE = 12
# Two colours of one picture closer than this (plain RGB distance) would be hard to tell
# apart on the board and in the palette bar.
MIN_COLOUR_DISTANCE = 60.0


class Picture:
    """One hand-drawn picture: where it goes, which sizes and colour counts it must keep."""

    def __init__(self, path, title, palette, rows, sizes, colours):
        self.path = path  # relative to the project folder
        self.title = title
        self.palette = palette
        self.rows = rows
        self.sizes = sizes  # ((min width, max width), (min height, max height))
        self.colours = colours  # (min, max) number of colours

    @property
    def width(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self):
        return len(self.rows)

    def used_colours(self):
        """The palette characters that occur in the grid."""
        return sorted({ch for row in self.rows for ch in row if ch != TRANSPARENT})


# ---------------------------------------------------------------------------
# Tutorial picture (13 x 12): a red toadstool with white spots and a little face.

TUTORIAL_SIZE = ((13, 13), (12, 12))

TUTORIAL = Picture(
    "assets/tutorial.png",
    "toadstool",
    {
        "o": (92, 44, 52),     # outline, deep maroon
        "r": (232, 72, 72),    # cap red
        "w": (255, 255, 255),  # spots
        "c": (250, 226, 184),  # stem cream
        "s": (214, 170, 122),  # stem shade
    },
    [
        "....ooooo....",
        "..oorwwwroo..",
        ".orrrwwwrrro.",
        "orwwrrrrrwwro",
        "orwwrrrrrwwro",
        "orrrrrrrrrrro",
        ".ooooooooooo.",
        "...occccso...",
        "...ocococo...",
        "...occccso...",
        "...occccso...",
        "....ooooo....",
    ],
    TUTORIAL_SIZE,
    (4, 5),
)

# ---------------------------------------------------------------------------
# Collection 01: first stitches (8 x 8 to 16 x 16, 2 to 5 colours).

FIRST_STITCHES = "assets/collections/01-first-stitches"
FIRST_SIZES = ((8, 16), (8, 16))

HEART = Picture(
    FIRST_STITCHES + "/1.png",
    "heart",
    {
        "o": (150, 30, 60),    # outline
        "r": (240, 84, 110),   # heart pink-red
        "w": (255, 255, 255),  # shine
    },
    [
        ".oo..oo.",
        "owroorro",
        "owrrrrro",
        "orrrrrro",
        "orrrrrro",
        ".orrrro.",
        "..orro..",
        "...oo...",
    ],
    FIRST_SIZES,
    (2, 5),
)

STAR = Picture(
    FIRST_STITCHES + "/2.png",
    "star",
    {
        "o": (196, 110, 20),   # outline and face
        "y": (255, 214, 64),   # star yellow
    },
    [
        "....o....",
        "...oyo...",
        "oooyyyooo",
        "oyyyyyyyo",
        ".oyoyoyo.",
        "..oyyyo..",
        ".oyyyyyo.",
        ".oyyoyyo.",
        ".oo...oo.",
    ],
    FIRST_SIZES,
    (2, 5),
)

CHERRY = Picture(
    FIRST_STITCHES + "/3.png",
    "cherries",
    {
        "o": (110, 20, 40),    # cherry outline
        "r": (226, 40, 60),    # cherry red
        "w": (255, 255, 255),  # shine
        "d": (60, 110, 40),    # stem and leaf edge
        "g": (120, 196, 80),   # leaf green
    },
    [
        "........ddd.",
        ".......dgggd",
        "......ddddd.",
        ".....d.d....",
        "....d...d...",
        "...d....d...",
        ".oooo..oooo.",
        "orwrroorwrro",
        "orrrroorrrro",
        "orrrroorrrro",
        "orrrroorrrro",
        ".oooo..oooo.",
    ],
    FIRST_SIZES,
    (2, 5),
)

FISH = Picture(
    FIRST_STITCHES + "/4.png",
    "fish",
    {
        "o": (40, 50, 100),    # outline and eye
        "a": (255, 140, 50),   # body orange
        "b": (255, 210, 120),  # belly
        "w": (255, 255, 255),  # eye white
    },
    [
        "....ooooo.....",
        "..ooaaaaaoo..o",
        ".oaaaaaaaaaooo",
        "oawoaaaaaaaaao",
        "oaooaaaaaaaaao",
        "oaaaaaaaaaaaao",
        "obbbbbbbbbbooo",
        ".obbbbbbbbo.oo",
        "..ooobbbooo..o",
        ".....ooo......",
    ],
    FIRST_SIZES,
    (2, 5),
)

SUN = Picture(
    FIRST_STITCHES + "/5.png",
    "sun",
    {
        "o": (170, 90, 20),    # outline and face
        "r": (255, 150, 40),   # rays
        "y": (255, 222, 80),   # sun face
        "p": (255, 140, 150),  # cheeks
    },
    [
        ".......rr.......",
        ".rr....rr....rr.",
        ".rr..........rr.",
        "......oooo......",
        "....ooyyyyoo....",
        "....oyyyyyyo....",
        "...oyyyyyyyyo...",
        "rr.oyyoyyoyyo.rr",
        "rr.oyyoyyoyyo.rr",
        "...opyoyyoypo...",
        "....oyyooyyo....",
        "....ooyyyyoo....",
        "......oooo......",
        ".rr..........rr.",
        ".rr....rr....rr.",
        ".......rr.......",
    ],
    FIRST_SIZES,
    (2, 5),
)

# ---------------------------------------------------------------------------
# Collection 02: little things (16 x 16 to 32 x 32, 4 to 8 colours).

LITTLE_THINGS = "assets/collections/02-little-things"
LITTLE_SIZES = ((16, 32), (16, 32))

TEACUP = Picture(
    LITTLE_THINGS + "/1.png",
    "teacup",
    {
        "o": (60, 52, 90),     # outline
        "w": (255, 255, 255),  # china
        "b": (120, 170, 230),  # blue band, saucer and steam
        "t": (170, 100, 60),   # tea
        "p": (245, 120, 160),  # heart
    },
    [
        ".....b...b......",
        "......b...b.....",
        ".....b...b......",
        "......b...b.....",
        ".oooooooooooo...",
        ".otttttttttto...",
        ".obbbbbbbbbbooo.",
        ".owwppwppwwwo..o",
        ".owwpppppwwwo..o",
        ".owwwpppwwwwo.o.",
        ".owwwwpwwwwwoo..",
        "..owwwwwwwwo....",
        "...oooooooo.....",
        "oooooooooooooo..",
        ".obbbbbbbbbbo...",
        "..oooooooooo....",
    ],
    LITTLE_SIZES,
    (4, 8),
)

HOUSE = Picture(
    LITTLE_THINGS + "/2.png",
    "house",
    {
        "o": (61, 43, 61),     # outline
        "r": (217, 83, 79),    # roof
        "c": (247, 225, 168),  # walls
        "d": (156, 107, 63),   # door and chimney
        "b": (143, 211, 244),  # window glass
        "g": (108, 191, 79),   # grass
    },
    [
        "........oo.ooo....",
        ".......orrooro....",
        "......orrrrodo....",
        ".....orrrrrodo....",
        "....orrrrrrrro....",
        "...orrrrrrrrrro...",
        "..orrrrrrrrrrrro..",
        ".orrrrrrrrrrrrrro.",
        "oooooooooooooooooo",
        "..occcccccccccco..",
        "..occoooocooooco..",
        "..occoddocobboco..",
        "..occoddocobboco..",
        "..occodoocooooco..",
        "..occoddocccccco..",
        "..occoddocccccco..",
        "ggoooooooooooooogg",
        "gggggggggggggggggg",
    ],
    LITTLE_SIZES,
    (4, 8),
)

FLOWER_POT = Picture(
    LITTLE_THINGS + "/3.png",
    "flower pot",
    {
        "o": (74, 47, 58),     # outline
        "p": (244, 143, 177),  # petals
        "y": (255, 213, 79),   # flower heart
        "g": (92, 184, 92),    # leaves and stem
        "t": (217, 121, 74),   # pot
        "l": (245, 170, 120),  # pot rim
    },
    [
        "........oooo........",
        ".......oppppo.......",
        "....ooooppppoooo....",
        "...oppppooooppppo...",
        "...oppppoyyoppppo...",
        "...oppppoyyoppppo...",
        "....ooooppppoooo....",
        ".......oppppo.......",
        "........oooo........",
        ".........og.........",
        "...ooo...og...ooo...",
        "..oggggo.og.oggggo..",
        "...oggggoogoggggo...",
        "....ooooogoooooo....",
        "..oooooooooooooooo..",
        "..ollllllllllllllo..",
        "..oooooooooooooooo..",
        "...otttttttttttto...",
        "....otttttttttto....",
        ".....oooooooooo.....",
    ],
    LITTLE_SIZES,
    (4, 8),
)

CAT = Picture(
    LITTLE_THINGS + "/4.png",
    "cat face",
    {
        "o": (70, 40, 30),     # outline, pupils and mouth
        "a": (245, 160, 74),   # ginger fur
        "s": (204, 102, 40),   # stripes
        "w": (255, 248, 235),  # muzzle
        "p": (244, 140, 160),  # ears, nose and cheeks
        "e": (120, 200, 90),   # eyes
    },
    [
        "........................",
        ".oo..................oo.",
        ".opo................opo.",
        ".oppo..............oppo.",
        ".opppo............opppo.",
        ".opppaooooooooooooapppo.",
        ".oppaaaasaassaasaaaappo.",
        "oaapaaaaaaassaaaaaaapaao",
        "osaaaaaaaaaaaaaaaaaaaaso",
        "oaaaaaaaaaaaaaaaaaaaaaao",
        "osaaoooaaaaaaaaaaoooaaso",
        "oaaoeoeoaaaaaaaaoeoeoaao",
        "oaaoeoeoaaaaaaaaoeoeoaao",
        "oaaaoooaaaaaaaaaaoooaaao",
        "oaaaaaawwwppppwwwaaaaaao",
        "oappaawwwwwppwwwwwaappao",
        "oaaaaawwowwoowwowwaaaaao",
        "oaaaaawwwoowwoowwwaaaaao",
        "oaaaaawwwwwwwwwwwwaaaaao",
        ".oaaaaawwwwwwwwwwaaaaao.",
        "..oaaaaaawwwwwwaaaaaao..",
        "...ooaaaaaaaaaaaaaaoo...",
        ".....oooooooooooooo.....",
        "........................",
    ],
    LITTLE_SIZES,
    (4, 8),
)

SAILBOAT = Picture(
    LITTLE_THINGS + "/5.png",
    "sailboat",
    {
        "o": (40, 50, 90),     # outline and mast
        "w": (255, 255, 255),  # sails and cloud
        "r": (230, 70, 70),    # flag and sail stripes
        "h": (170, 100, 50),   # hull
        "y": (255, 220, 70),   # sun
        "Y": (255, 160, 50),   # sun rim
        "b": (70, 140, 220),   # sea
        "l": (170, 215, 245),  # cloud edge and foam
    },
    [
        "....YY.........o................",
        "..YYyyYY.......orr..............",
        ".YyyyyyyY......orrrr............",
        ".YyyyyyyY......orr.....llll.....",
        "YyyyyyyyyY.....o......lwwwwl.ll.",
        "YyyyyyyyyY.....oo....lwwwwwwlwwl",
        ".YyyyyyyY......owo..lwwwwwwwwwwl",
        ".YyyyyyyY......owo...llllllllll.",
        "..YYyyYY......oowwo.............",
        "....YY.......owowwwo............",
        ".............owowwwwo...........",
        "............owworrrro...........",
        "...........owwworrrrro..........",
        "...........owwwowwwwwwo.........",
        "..........owwwwowwwwwwwo........",
        ".........owwwwwowwwwwwwo........",
        ".........owwwwwowwwwwwwwo.......",
        "........owwwwwworrrrrrrrro......",
        ".......owwwwwwworrrrrrrrrro.....",
        ".......owwwwwwwowwwwwwwwwwo.....",
        "......oooooooooooooooooooooo....",
        "..oooooooooooooooooooooooooooo..",
        "...ohhhhhhhhhhhhhhhhhhhhhhhho...",
        "....ohhhhhhhhhhhhhhhhhhhhhho....",
        "bbbbbohhhhhhhhhhhhhhhhhhhhobbbbb",
        "bbbbbboooooooooooooooooooobbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbllbbbbbbbbbllbbbbbbbbbbbllbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbllbbbbbbbbbbllbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    ],
    LITTLE_SIZES,
    (4, 8),
)

TUTORIAL_ROW = [TUTORIAL]
COLLECTIONS = [
    [HEART, STAR, CHERRY, FISH, SUN],
    [TEACUP, HOUSE, FLOWER_POT, CAT, SAILBOAT],
]
ALL_PICTURES = TUTORIAL_ROW + [p for c in COLLECTIONS for p in c]


# ---------------------------------------------------------------------------
# Checks and output


def colour_distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def problems(picture):
    """Every reason the picture's grid cannot be drawn as it stands, as readable lines."""
    out = []
    name = picture.title
    if not picture.rows or not picture.rows[0]:
        return [f"{name}: the grid is empty"]
    for y, row in enumerate(picture.rows):
        if len(row) != picture.width:
            out.append(f"{name}: row {y} has {len(row)} pixels, row 0 has {picture.width}")
        for x, ch in enumerate(row):
            if ch != TRANSPARENT and ch not in picture.palette:
                out.append(f"{name}: row {y} column {x}: '{ch}' is not in the palette")
    for side, (low, high), label in zip(
        (picture.width, picture.height), picture.sizes, ("width", "height")
    ):
        if not low <= side <= high:
            out.append(f"{name}: {label} {side} is outside {low}..{high}")
    used = [c for c in picture.used_colours() if c in picture.palette]
    low, high = picture.colours
    if not low <= len(used) <= high:
        out.append(f"{name}: {len(used)} colours, wanted {low}..{high}")
    for a, b in itertools.combinations(used, 2):
        d = colour_distance(picture.palette[a], picture.palette[b])
        if d < MIN_COLOUR_DISTANCE:
            out.append(f"{name}: colours '{a}' and '{b}' are too alike (distance {d:.0f})")
    return out


def render(picture):
    """The picture as an RGBA image, one pixel per grid character."""
    image = Image.new("RGBA", (picture.width, picture.height), (0, 0, 0, 0))
    pixels = image.load()
    for y, row in enumerate(picture.rows):
        for x, ch in enumerate(row):
            if ch != TRANSPARENT:
                r, g, b = picture.palette[ch]
                pixels[x, y] = (r, g, b, 255)
    return image


def preview_sheet(rows):
    """All pictures scaled up on a light checkerboard, one collection per line."""
    s = PREVIEW_SCALE
    gap = 2 * s
    label_h = 16
    widths = [sum(p.width * s for p in row) + gap * (len(row) + 1) for row in rows]
    heights = [max(p.height for p in row) * s + label_h + gap for row in rows]
    sheet = Image.new("RGB", (max(widths), sum(heights) + gap), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    top = gap
    for row, row_h in zip(rows, heights):
        left = gap
        for picture in row:
            w, h = picture.width * s, picture.height * s
            for cy in range(picture.height):
                for cx in range(picture.width):
                    shade = (238, 238, 238) if (cx + cy) % 2 == 0 else (214, 214, 222)
                    x0, y0 = left + cx * s, top + cy * s
                    draw.rectangle([x0, y0, x0 + s - 1, y0 + s - 1], fill=shade)
            big = render(picture).resize((w, h), Image.NEAREST)
            sheet.paste(big, (left, top), big)
            colours = len(picture.used_colours())
            caption = f"{picture.title} {picture.width}x{picture.height} {colours}c"
            draw.text((left, top + h + 3), caption, fill=(40, 40, 40))
            left += w + gap
        top += row_h
    return sheet


def same_pixels(path, image):
    try:
        with Image.open(path) as old:
            return old.size == image.size and old.convert("RGBA").tobytes() == image.tobytes()
    except (OSError, ValueError):
        return False


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    errors = [line for p in ALL_PICTURES for line in problems(p)]
    if errors:
        for line in errors:
            print("make_starter_art: " + line, file=sys.stderr)
        return 1

    stale = []
    for picture in ALL_PICTURES:
        path = os.path.join(args.root, picture.path)
        image = render(picture)
        if args.check:
            if not same_pixels(path, image):
                stale.append(picture.path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        image.save(path, optimize=True)
        print(f"{picture.path}: {picture.title}, {picture.width}x{picture.height}, "
              f"{len(picture.used_colours())} colours")
    if args.check:
        for path in stale:
            print(f"make_starter_art: {path} differs from its grid", file=sys.stderr)
        return 1 if stale else 0

    sheet_path = os.path.join(args.root, "build", "starter-sheet.png")
    os.makedirs(os.path.dirname(sheet_path), exist_ok=True)
    preview_sheet([TUTORIAL_ROW] + COLLECTIONS).save(sheet_path)
    print(f"build/starter-sheet.png: preview at x{PREVIEW_SCALE}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
