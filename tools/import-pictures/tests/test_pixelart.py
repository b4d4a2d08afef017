"""Checks of the picture importer's converter on small synthetic SVGs whose right answer is
known cell by cell, and of the picture list parser.

Run: /usr/bin/python3 -m unittest discover -s tools/import-pictures/tests
The converter tests need rsvg-convert (Debian package librsvg2-bin) and are skipped without it.
"""

import os
import sys
import unittest

import numpy as np

TOOL_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, TOOL_DIR)

import import_pictures  # noqa: E402
import pixelart  # noqa: E402

HAVE_RSVG = pixelart.have_renderer()


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}">'
            f"{body}</svg>")


# 80 x 80 units at 8 cells: 10 units per cell. A red square with a blue one inside, 4 x 4 cells.
TWO_COLOUR_SQUARE = svg(80, '<rect width="80" height="80" fill="#d02020"/>'
                            '<rect x="20" y="20" width="40" height="40" fill="#2040c0"/>')
RED, BLUE = (208, 32, 32), (32, 64, 192)

# 160 units at 16 cells: a yellow disc crossed by a dark line 0.3 cells thick and 10 cells long.
THIN_STROKE = svg(160, '<circle cx="80" cy="80" r="80" fill="#f0c020"/>'
                       '<line x1="30" y1="85" x2="130" y2="85" stroke="#302010" '
                       'stroke-width="3"/>')
LINE = (48, 32, 16)

# A yellow face with two eyes 0.9 cells across and a thick smile.
FACE = svg(160, '<circle cx="80" cy="80" r="80" fill="#f0c020"/>'
                '<circle cx="50" cy="65" r="4.5" fill="#202020"/>'
                '<circle cx="110" cy="65" r="4.5" fill="#202020"/>'
                '<path d="M40 105 Q80 135 120 105" stroke="#803010" stroke-width="5" fill="none"/>')
EYE = (32, 32, 32)

# Anti-aliased art: rotated and round shapes in three colours close enough to tempt a plain area
# average into in-between colours.
SOFT_EDGES = svg(100, '<circle cx="50" cy="50" r="48" fill="#4a8f3c"/>'
                      '<rect x="30" y="22" width="40" height="40" fill="#e8d04a" '
                      'transform="rotate(27 50 42)"/>'
                      '<ellipse cx="50" cy="70" rx="22" ry="9" fill="#9a3b2a"/>')
SOFT_COLOURS = {(74, 143, 60), (232, 208, 74), (154, 59, 42)}


def colour_cells(res):
    """{(r, g, b): number of cells} of a converted picture."""
    opaque = res.rgba[..., 3] == 255
    colours, counts = np.unique(res.rgba[opaque][:, :3], axis=0, return_counts=True)
    return {tuple(int(v) for v in c): int(n) for c, n in zip(colours, counts)}


def cells_of(res, colour):
    """(row, column) of every cell of one colour, row 0 at the top."""
    mask = np.all(res.rgba[..., :3] == colour, axis=-1) & (res.rgba[..., 3] == 255)
    return list(zip(*np.nonzero(mask)))


@unittest.skipUnless(HAVE_RSVG, "rsvg-convert is not installed")
class ConverterTest(unittest.TestCase):
    def test_two_colour_square_gives_exact_cells_and_colours(self):
        res = pixelart.convert_svg(TWO_COLOUR_SQUARE, pixelart.Options(cells=8, outline="no"))
        self.assertEqual(res.rgba.shape, (8, 8, 4))
        self.assertEqual(colour_cells(res), {RED: 48, BLUE: 16})
        self.assertEqual(sorted(cells_of(res, BLUE)),
                         [(y, x) for y in range(2, 6) for x in range(2, 6)])

    def test_every_pixel_is_fully_transparent_or_fully_opaque(self):
        for art in (THIN_STROKE, FACE, SOFT_EDGES):
            res = pixelart.convert_svg(art, pixelart.Options(cells=16))
            self.assertTrue(set(np.unique(res.rgba[..., 3])) <= {0, 255})
            transparent = res.rgba[..., 3] == 0
            self.assertFalse(res.rgba[transparent][:, :3].any(), "transparent pixels carry colour")

    def test_thin_stroke_claims_the_cells_it_crosses(self):
        res = pixelart.convert_svg(THIN_STROKE, pixelart.Options(cells=16))
        line = cells_of(res, LINE)
        self.assertEqual(len({y for y, _x in line}), 1, f"line broken over rows: {line}")
        self.assertGreaterEqual(len(line), 9)
        self.assertLessEqual(len(line), 11)
        xs = sorted(x for _y, x in line)
        self.assertEqual(xs, list(range(xs[0], xs[0] + len(xs))), "gaps in the line")

    def test_one_cell_eyes_survive(self):
        res = pixelart.convert_svg(FACE, pixelart.Options(cells=16))
        eyes = cells_of(res, EYE)
        self.assertEqual(len(eyes), 2, f"eyes: {eyes}")
        (y1, x1), (y2, x2) = sorted(eyes, key=lambda c: c[1])
        self.assertEqual(y1, y2)
        self.assertLess(x1, 8)
        self.assertGreaterEqual(x2, 8)

    def test_palette_holds_only_real_fill_colours_far_apart(self):
        res = pixelart.convert_svg(SOFT_EDGES, pixelart.Options(cells=24, outline="no"))
        colours = set(colour_cells(res))
        self.assertEqual(colours, SOFT_COLOURS)
        lab = pixelart.srgb_to_lab(np.array(sorted(colours)))
        de = pixelart.delta_e(lab[:, None, :], lab[None, :, :])
        self.assertGreaterEqual(de[~np.eye(len(lab), dtype=bool)].min(), 10.0)

    def test_pale_picture_gets_a_darker_outline_of_its_own_colour(self):
        pale = svg(80, '<rect width="80" height="80" fill="#e6e6f0"/>'
                       '<rect x="30" y="30" width="20" height="20" fill="#f4d0d0"/>')
        res = pixelart.convert_svg(pale, pixelart.Options(cells=8))
        self.assertTrue(res.outlined)
        border = [tuple(int(v) for v in res.rgba[y, x, :3])
                  for y in range(8) for x in range(8) if y in (0, 7) or x in (0, 7)]
        self.assertEqual(len(set(border)), 1)
        inner = tuple(int(v) for v in res.rgba[1, 1, :3])
        self.assertEqual(inner, (230, 230, 240))
        lab_border, lab_inner = pixelart.srgb_to_lab(np.array([border[0], inner]))
        self.assertLess(lab_border[0], lab_inner[0] - 20)  # clearly darker ...
        self.assertLess(abs(lab_border[1] - lab_inner[1]) + abs(lab_border[2] - lab_inner[2]),
                        10)                                 # ... but the same hue

    def test_forced_outline_stays_within_sixteen_colours_far_apart(self):
        # Ten clearly different stripes, each touching the border: a dark shade for each would
        # give twenty colours.
        fills = ["#e04040", "#f09030", "#f0e040", "#50c050", "#40c0c0", "#4060e0", "#9050d0",
                 "#f080c0", "#a0a0a0", "#806040"]
        stripes = "".join(f'<rect x="{8 * i}" width="8" height="80" fill="{f}"/>'
                          for i, f in enumerate(fills))
        res = pixelart.convert_svg(svg(80, stripes), pixelart.Options(cells=20, outline="yes"))
        self.assertTrue(res.outlined)
        colours = sorted(colour_cells(res))
        self.assertGreater(len(colours), 10)
        self.assertLessEqual(len(colours), 16)
        lab = pixelart.srgb_to_lab(np.array(colours))
        de = pixelart.delta_e(lab[:, None, :], lab[None, :, :])
        self.assertGreaterEqual(de[~np.eye(len(lab), dtype=bool)].min(), 10.0)

    def test_conversion_is_deterministic(self):
        for art in (FACE, SOFT_EDGES):
            a = pixelart.convert_svg(art, pixelart.Options(cells=20))
            b = pixelart.convert_svg(art, pixelart.Options(cells=20))
            np.testing.assert_array_equal(a.rgba, b.rgba)

    def test_long_side_is_the_size_asked_for(self):
        wide = svg(100, '<rect x="0" y="30" width="100" height="40" fill="#3070d0"/>'
                        '<rect x="10" y="40" width="20" height="20" fill="#f0f0f0"/>')
        for cells in (8, 24, 48):
            res = pixelart.convert_svg(wide, pixelart.Options(cells=cells))
            self.assertEqual(res.rgba.shape[1], cells)
            self.assertAlmostEqual(res.rgba.shape[0], cells * 0.4, delta=1)

    def test_empty_or_broken_art_is_refused(self):
        for art in (svg(10, ""), "<not-svg/>", '<svg xmlns="http://www.w3.org/2000/svg"/>'):
            with self.assertRaises(pixelart.ConvertError):
                pixelart.convert_svg(art, pixelart.Options(cells=8))


class PictureListTest(unittest.TestCase):
    def test_collections_pictures_and_covers(self):
        cols = import_pictures.parse_list(
            "existing 01-first KEY_A\n"
            "collection 03-animals COLLECTION_ANIMALS cover=fl:fox  # the drawer tab\n"
            "tw:cat 24\n"
            "fl:fox 32 outline=yes name=red_fox\n")
        self.assertEqual([c.folder for c in cols], ["01-first", "03-animals"])
        self.assertTrue(cols[0].existing)
        animals = cols[1]
        self.assertEqual(animals.cover, 2)
        self.assertEqual([(p.source, p.cells) for p in animals.pictures],
                         [("tw:cat", 24), ("fl:fox", 32)])
        self.assertEqual(import_pictures.options_for(animals.pictures[1]).outline, "yes")

    def test_faults_name_their_line(self):
        cases = {
            "tw:cat 24\n": ":1: picture before the first collection",
            "collection 3-x KEY\n": ":1: expected 'collection",
            "collection 03-x KEY\ntw:cat big\n": ":2: size 'big'",
            "collection 03-x KEY\ntw:cat 100\n": ":2: size 100 out of range",
            "collection 03-x KEY\ntw:cat 24 outline\n": ":2: expected key=value",
            "collection 03-x KEY cover=9\ntw:cat 24\n": "cover 9 of 03-x",
            "collection 03-x KEY cover=fl:dog\ntw:cat 24\n": "cover fl:dog of 03-x",
            "collection 03-x KEY\ncollection 03-x KEY\n": ":2: collection 03-x listed twice",
            "existing 01-x KEY\ntw:cat 24\n": ":2: 'existing' collection 01-x",
        }
        for text, message in cases.items():
            with self.subTest(text=text):
                with self.assertRaises(import_pictures.ListError) as ctx:
                    import_pictures.parse_list(text, "list")
                self.assertIn(message, str(ctx.exception))

    def test_unknown_tweak_is_refused(self):
        cols = import_pictures.parse_list("collection 03-x KEY\ntw:cat 24 sparkle=1\n")
        with self.assertRaises(import_pictures.ListError):
            import_pictures.options_for(cols[0].pictures[0])

    def test_check_picture_names_what_the_game_would_refuse(self):
        ok = np.zeros((4, 4, 4), dtype=np.uint8)
        ok[:2, :, :] = (200, 0, 0, 255)
        ok[2:, :2, :] = (0, 0, 200, 255)
        self.assertEqual(import_pictures.check_picture(ok), [])
        one_colour = ok.copy()
        one_colour[2:, :2, :3] = (200, 0, 0)
        self.assertIn("1 colours", " ".join(import_pictures.check_picture(one_colour)))
        soft = ok.copy()
        soft[3, 3] = (0, 0, 200, 128)
        self.assertIn("partly transparent", " ".join(import_pictures.check_picture(soft)))
        big = np.full((65, 64, 4), 255, dtype=np.uint8)
        big[::2, :, 0] = 0
        self.assertIn("exceed the pool", " ".join(import_pictures.check_picture(big)))


if __name__ == "__main__":
    unittest.main()
