#!/usr/bin/python3
"""Makes photo.jpg, the import tests' photo: a red flower with a yellow heart and a green stem
on a pale, slightly noisy wall, 160 x 120 pixels, as a phone photo of a drawing would be.
Run with the system Python and python3-pil: /usr/bin/python3 tests/data/studio/make_photo.py"""
import os
import random

from PIL import Image, ImageDraw, ImageFilter

random.seed(15)
image = Image.new("RGB", (160, 120), (236, 232, 222))
pixels = image.load()
for y in range(120):
    for x in range(160):
        n = random.randint(-4, 4)
        r, g, b = pixels[x, y]
        pixels[x, y] = (r + n - y // 20, g + n - y // 20, b + n)
draw = ImageDraw.Draw(image)
draw.rectangle((77, 62, 83, 110), fill=(52, 128, 60))
draw.ellipse((84, 78, 104, 90), fill=(60, 140, 66))
for dx, dy in ((0, -18), (17, -6), (11, 14), (-11, 14), (-17, -6)):
    draw.ellipse((80 + dx - 13, 48 + dy - 13, 80 + dx + 13, 48 + dy + 13), fill=(206, 40, 52))
draw.ellipse((70, 38, 90, 58), fill=(246, 200, 40))
image = image.filter(ImageFilter.GaussianBlur(0.6))
image.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "photo.jpg"), quality=82)
