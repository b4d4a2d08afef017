"""Contact sheets for reviewing converted pictures: every picture scaled up with nearest
neighbour on a light checkerboard (one square per cell), labelled with number, name, size and
colour count."""

from __future__ import annotations

import pathlib

import numpy as np
from PIL import Image, ImageDraw, ImageFont

_FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def _font(size: int):
    for p in _FONT_PATHS:
        if pathlib.Path(p).is_file():
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def _checker(w: int, h: int, px: int) -> Image.Image:
    yy, xx = np.mgrid[0:h, 0:w]
    light = ((yy // px + xx // px) % 2) == 0
    arr = np.where(light[..., None], np.uint8(248), np.uint8(232)).repeat(3, axis=2)
    return Image.fromarray(arr.astype(np.uint8), "RGB")


def write_sheet(path: pathlib.Path, title: str, items, px: int = 5, columns: int = 6,
                max_cells: int = 48) -> None:
    """items: (label line 1, label line 2, rgba array). Writes one PNG."""
    font, title_font = _font(13), _font(18)
    cell = max_cells * px
    tile_w, tile_h = cell + 16, cell + 48
    rows = max(1, (len(items) + columns - 1) // columns)
    sheet = Image.new("RGB", (columns * tile_w + 16, rows * tile_h + 48), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    draw.text((12, 10), title, fill=(30, 30, 30), font=title_font)
    for n, (line1, line2, rgba) in enumerate(items):
        r, c = divmod(n, columns)
        x0, y0 = 8 + c * tile_w, 40 + r * tile_h
        h, w = rgba.shape[:2]
        pic = Image.fromarray(rgba, "RGBA").resize((w * px, h * px), Image.NEAREST)
        board = _checker(w * px, h * px, px)
        board.paste(pic, (0, 0), pic)
        ox = x0 + 8 + (cell - w * px) // 2
        oy = y0 + (cell - h * px) // 2
        sheet.paste(board, (ox, oy))
        draw.text((x0 + 8, y0 + cell + 4), line1, fill=(20, 20, 20), font=font)
        draw.text((x0 + 8, y0 + cell + 21), line2, fill=(90, 90, 90), font=font)
    path.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(path)
