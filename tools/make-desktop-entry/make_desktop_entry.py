#!/usr/bin/python3
"""Write Stitchbook's desktop menu entry and its AppStream store metadata.

Both carry the game's name, the line under it and the words a menu search finds it by in the
sixteen interface languages, taken from the game's own text tables (assets/texts/<code>.json:
TITLE, DESKTOP_COMMENT, DESKTOP_KEYWORDS), so a new language or a changed text reaches the desktop
by running this tool again. The store page's long description, release notes and screenshots'
captions are English, as the store shows them.

Usage: make_desktop_entry.py [--out DIR] [--check]
  --out DIR  where the two files go (default: packaging/ next to the tools folder)
  --check    write nothing; exit 1 if a committed file differs from what the tables give
"""

import argparse
import json
import os
import sys
from xml.sax.saxutils import escape

APP_ID = "io.github.stitchbook.stitchbook"
# The project's public page; the screenshots are served from its repository's docs/screenshots/.
HOMEPAGE = "https://github.com/stitchbook/stitchbook"
SCREENSHOT_BASE = "https://raw.githubusercontent.com/stitchbook/stitchbook/main/docs/screenshots/"
DEFAULT_LANGUAGE = "en"

# (file name under docs/screenshots/, caption); the first is the store's default.
SCREENSHOTS = [
    ("menu.png", "A collection of pictures to stitch"),
    ("board.png", "Stitching a picture colour by number"),
    ("tutorial.png", "The first start shows how to play"),
]

# Newest first: (version, date, what a player gets).
RELEASES = [
    ("0.1.0", "2027-01-05",
     "The first release: fourteen collections, a tutorial, play aids, your own pictures made from "
     "photos, and printable charts."),
]

DESCRIPTION = [
    "Stitchbook turns small pixel-art pictures into boards of cross-stitch cells, each labelled "
    "with the letter of its colour. Pick a colour in the palette, tap or drag over its cells, "
    "pan and zoom, and finish the pictures collection by collection.",
    "Play aids help on larger pictures: the chosen colour's cells are tinted, a button glides to "
    "the nearest cell still to stitch, strokes can be undone, and colour symbols replace the "
    "letters for players who do not tell the colours apart.",
    "Your own photos become pictures of the \"My pictures\" collection, and every picture can be "
    "saved as a stitched-look PNG or as a printable chart with thread numbers, to stitch it "
    "for real. Progress stays on your computer; the game needs no network.",
]


def tools_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read_tables(texts_dir):
    """{code: table} for every language table, the default language first."""
    tables = {}
    for name in sorted(os.listdir(texts_dir)):
        if name.endswith(".json"):
            with open(os.path.join(texts_dir, name), encoding="utf-8") as f:
                tables[name[:-5]] = json.load(f)
    if DEFAULT_LANGUAGE not in tables:
        raise ValueError(f"no {DEFAULT_LANGUAGE}.json in {texts_dir}")
    return dict(sorted(tables.items(), key=lambda kv: (kv[0] != DEFAULT_LANGUAGE, kv[0])))


def desktop_value(text):
    """A text as a desktop entry's value: one line, its backslashes escaped."""
    return text.replace("\\", "\\\\").replace("\n", " ").strip()


def desktop_entry(tables):
    lines = ["[Desktop Entry]", "Type=Application"]
    for key, field in (("TITLE", "Name"), ("DESKTOP_COMMENT", "Comment"),
                       ("DESKTOP_KEYWORDS", "Keywords")):
        for code, table in tables.items():
            suffix = "" if code == DEFAULT_LANGUAGE else f"[{code}]"
            lines.append(f"{field}{suffix}={desktop_value(table[key])}")
    lines += [
        f"Icon={APP_ID}",
        "Exec=stitchbook",
        "Terminal=false",
        "Categories=Game;BoardGame;",
        "StartupNotify=true",
        "StartupWMClass=stitchbook",
    ]
    return "\n".join(lines) + "\n"


def metainfo(tables):
    def localised(tag, key, indent="  "):
        out = []
        for code, table in tables.items():
            lang = "" if code == DEFAULT_LANGUAGE else f' xml:lang="{code}"'
            out.append(f"{indent}<{tag}{lang}>{escape(table[key].strip())}</{tag}>")
        return out

    x = ['<?xml version="1.0" encoding="UTF-8"?>',
         "<!-- Written by tools/make-desktop-entry from the game's text tables. -->",
         '<component type="desktop-application">',
         f"  <id>{APP_ID}</id>",
         "  <metadata_license>CC0-1.0</metadata_license>"]
    x += localised("name", "TITLE")
    x += localised("summary", "DESKTOP_COMMENT")
    # developer_name: the tag the AppStream of the supported Debian releases knows.
    x += ["  <developer_name>The Stitchbook project</developer_name>", "  <description>"]
    x += [f"    <p>{escape(p)}</p>" for p in DESCRIPTION]
    x += ["  </description>",
          f'  <launchable type="desktop-id">{APP_ID}.desktop</launchable>',
          f'  <url type="homepage">{HOMEPAGE}</url>',
          f'  <url type="bugtracker">{HOMEPAGE}/issues</url>',
          "  <provides>", "    <binary>stitchbook</binary>", "  </provides>",
          "  <supports>"]
    x += [f"    <control>{c}</control>" for c in ("pointing", "keyboard", "touch", "gamepad")]
    x += ["  </supports>", "  <screenshots>"]
    for i, (name, caption) in enumerate(SCREENSHOTS):
        kind = ' type="default"' if i == 0 else ""
        x += [f"    <screenshot{kind}>", f"      <caption>{escape(caption)}</caption>",
              f'      <image type="source">{SCREENSHOT_BASE}{name}</image>', "    </screenshot>"]
    x += ["  </screenshots>",
          # Only its own house advertisements (new collections), shown by the game itself.
          '  <content_rating type="oars-1.1">',
          '    <content_attribute id="money-advertising">mild</content_attribute>',
          "  </content_rating>", "  <releases>"]
    for version, date, notes in RELEASES:
        x += [f'    <release version="{version}" date="{date}">',
              f"      <description><p>{escape(notes)}</p></description>", "    </release>"]
    x += ["  </releases>", "</component>"]
    return "\n".join(x) + "\n"


def outputs(texts_dir):
    tables = read_tables(texts_dir)
    return {APP_ID + ".desktop": desktop_entry(tables),
            APP_ID + ".metainfo.xml": metainfo(tables)}


def main(argv):
    parser = argparse.ArgumentParser(description="Write the desktop entry and store metadata.")
    parser.add_argument("--out", default=os.path.join(tools_root(), "packaging"))
    parser.add_argument("--texts", default=os.path.join(tools_root(), "assets", "texts"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    files = outputs(args.texts)
    if args.check:
        stale = []
        for name, content in files.items():
            try:
                with open(os.path.join(args.out, name), encoding="utf-8") as f:
                    same = f.read() == content
            except OSError:
                same = False
            if not same:
                stale.append(name)
        if stale:
            print("differs from the text tables (run make_desktop_entry.py): " + ", ".join(stale),
                  file=sys.stderr)
            return 1
        print(f"the desktop entry and store metadata match the {len(read_tables(args.texts))} "
              "text tables")
        return 0
    for name, content in files.items():
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write(content)
        print("wrote " + os.path.join(args.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
