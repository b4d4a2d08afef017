#!/usr/bin/python3
"""Draw Stitchbook's title image for each interface language.

The title is the TITLE text of each language's table (assets/texts/<code>.json), set in the
bold cut of the font the game draws that language with (the Noto families, found through
fontconfig), then turned into cross stitches: the text is rendered large, averaged down to a
grid where one pixel is one stitch, and every stitch that the letters cover at least half is
sewn as a small cross in the rose thread of the game's buttons, over a one-stitch shadow in
the dark ink colour, so the title reads on the cream menu bar and on the cloth. Like the
icons, each stitch is a CELL x CELL cell whose crossing threads are opaque and whose gaps
stay a little see-through.

Usage: make_titles.py [--out DIR] [--texts DIR] [--sheet PNG] [--check]
  --out DIR    title folder (default: assets/ui/titles next to the tools folder)
  --texts DIR  the text tables (default: assets/texts)
  --sheet PNG  contact sheet of all titles (default: build/title-sheet.png)
  --check      write nothing; exit 1 if a committed title differs from what is drawn now
"""

import argparse
import json
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont, features

# By the game's language order (Langugaes).
LANGUAGES = ["en", "ru", "tr", "zh", "es", "hi", "bn", "pt",
             "ja", "ko", "fr", "de", "ms", "vi", "it", "ar"]

# The family the game's text engine picks for each language's script (FontLibrary).
FAMILIES = {
    "ar": "Noto Sans Arabic UI",
    "hi": "Noto Sans Devanagari UI",
    "bn": "Noto Sans Bengali UI",
    "zh": "Noto Sans CJK SC",
    "ja": "Noto Sans CJK JP",
    "ko": "Noto Sans CJK KR",
}
DEFAULT_FAMILY = "Noto Sans"

EM = 24          # the font's em in stitches
SUPERSAMPLE = 8  # rendered pixels per stitch before averaging
COVER = 0.45     # share of a stitch the letters must cover for it to be sewn
CELL = 6         # pixels per stitch in the image
MARGIN = 2       # empty stitches around the text (room for the shadow)
GAP_ALPHA = 150  # opacity of the gaps between the thread ends

THREAD = (214, 107, 102)  # the buttons' rose (UiKit::ROSE)
THREAD_LIGHT = (240, 150, 144)
SHADOW = (74, 61, 54)     # the ink colour (UiKit::INK)


def tools_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def font_for(code):
    """The bold font file and face index fontconfig gives for the language's family."""
    family = FAMILIES.get(code, DEFAULT_FAMILY)
    try:
        out = subprocess.run(
            ["fc-match", "-f", "%{family[0]}|%{file}|%{index}", family + ":bold"],
            check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as err:
        raise RuntimeError(f"fontconfig cannot be asked for {family}: {err}")
    found, path, index = out.split("|")
    if found != family:
        raise RuntimeError(f"{code}: the font {family} is not installed (got {found})")
    return path, int(index or 0)


def stitch_grid(text, code):
    """The stitches of `text` as a list of rows of booleans."""
    path, index = font_for(code)
    font = ImageFont.truetype(path, EM * SUPERSAMPLE, index=index,
                              layout_engine=ImageFont.Layout.RAQM)
    direction = "rtl" if code == "ar" else "ltr"
    left, top, right, bottom = font.getbbox(text, direction=direction, language=code)
    w = right - left
    h = bottom - top
    # Whole stitches: pad the rendered box to a multiple of the supersampling.
    cols = -(-w // SUPERSAMPLE)
    rows = -(-h // SUPERSAMPLE)
    mask = Image.new("L", (cols * SUPERSAMPLE, rows * SUPERSAMPLE), 0)
    ImageDraw.Draw(mask).text((-left, -top), text, font=font, fill=255,
                              direction=direction, language=code)
    small = mask.resize((cols, rows), Image.BOX)
    px = small.load()
    return [[px[x, y] >= COVER * 255 for x in range(cols)] for y in range(rows)]


def stitch_cell(color):
    """One stitch: the two threads opaque, the gaps between their ends a little see-through,
    the thread lit along one diagonal."""
    cell = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            down = abs(x - y) <= 1
            up = abs(x + y - (CELL - 1)) <= 1
            if up and color is THREAD:
                row.append(THREAD_LIGHT + (255,))  # the top thread catches the light
            elif down or up:
                row.append(color + (255,))
            else:
                row.append(color + (GAP_ALPHA,))
        cell.append(row)
    return cell


def render_title(text, code):
    grid = stitch_grid(text, code)
    rows = len(grid)
    cols = len(grid[0]) if rows else 0
    img = Image.new("RGBA", ((cols + 2 * MARGIN) * CELL, (rows + 2 * MARGIN) * CELL),
                    (255, 255, 255, 0))
    px = img.load()
    for color, offset in ((SHADOW, 1), (THREAD, 0)):
        cell = stitch_cell(color)
        for gy, row in enumerate(grid):
            for gx, on in enumerate(row):
                if not on:
                    continue
                ox = (gx + MARGIN + offset) * CELL
                oy = (gy + MARGIN + offset) * CELL
                for y in range(CELL):
                    for x in range(CELL):
                        px[ox + x, oy + y] = cell[y][x]
    return img


def titles(texts_dir):
    out = {}
    for code in LANGUAGES:
        with open(os.path.join(texts_dir, code + ".json"), encoding="utf-8") as f:
            table = json.load(f)
        text = table.get("TITLE")
        if not isinstance(text, str) or not text.strip():
            raise RuntimeError(f"{code}.json has no TITLE")
        out[code] = render_title(text, code)
    return out


def contact_sheet(images):
    pad = 12
    width = max(img.width for img in images.values()) + 2 * pad
    height = sum(img.height + pad for img in images.values()) + pad
    sheet = Image.new("RGB", (width, height), (253, 248, 238))
    y = pad
    for img in images.values():
        sheet.paste(img, (pad, y), img)
        y += img.height + pad
    return sheet


def check_committed(folder, images):
    stale = []
    for code, img in images.items():
        path = os.path.join(folder, code + ".png")
        try:
            with Image.open(path) as committed:
                same = committed.size == img.size and \
                    committed.convert("RGBA").tobytes() == img.tobytes()
        except OSError:
            same = False
        if not same:
            stale.append(code)
    if stale:
        print("differs from what is drawn now: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"all {len(images)} titles match their texts")
    return 0


def main(argv):
    root = tools_root()
    parser = argparse.ArgumentParser(description="Draw the game's title in every language.")
    parser.add_argument("--out", default=os.path.join(root, "assets", "ui", "titles"))
    parser.add_argument("--texts", default=os.path.join(root, "assets", "texts"))
    parser.add_argument("--sheet", default=os.path.join(root, "build", "title-sheet.png"))
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if a committed title differs")
    args = parser.parse_args(argv)
    if not features.check("raqm"):
        print("Pillow lacks complex text layout (libraqm): Arabic and Indic titles cannot be "
              "shaped", file=sys.stderr)
        return 1
    try:
        images = titles(args.texts)
    except (OSError, RuntimeError, ValueError) as err:
        print(f"make_titles: {err}", file=sys.stderr)
        return 1
    if args.check:
        return check_committed(args.out, images)
    os.makedirs(args.out, exist_ok=True)
    for code, img in images.items():
        img.save(os.path.join(args.out, code + ".png"), optimize=True)
    os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
    contact_sheet(images).save(args.sheet)
    print(f"wrote {len(images)} titles to {args.out}")
    print(f"contact sheet: {args.sheet}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
