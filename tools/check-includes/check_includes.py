#!/usr/bin/env python3
"""Checks that the game's includes run down its layers only.

The order of the folders is written once, in layers.txt beside this script: a file may include
headers of its own folder and of folders on lower lines; folders on one line are neighbours and
stay apart. The backends (engine/sdl, engine/headless, engine/web) are included only where
layers.txt allows, and SDL's own headers only inside the backends that drive SDL. Includes that
run the wrong way today are listed at the end of layers.txt as debts; the check fails on any
other, and on a debt that no file has any more, so the list only ever shrinks.

    check_includes.py                    check src/ against layers.txt (exit 1 on a fault)
    check_includes.py --list-debts       print today's wrong-way includes as debt lines
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


@dataclass
class Layers:
    level: dict = field(default_factory=dict)  # folder -> line number, 0 at the top
    backends: dict = field(default_factory=dict)  # "engine/sdl" -> folders that may include it
    sdl_headers: list = field(default_factory=list)  # folders that may include SDL's headers
    debts: set = field(default_factory=set)  # ("game/X.cpp", "core/Y.h")


class LayersError(Exception):
    pass


def read_layers(path):
    layers = Layers()
    line_of_folders = 0
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if "->" in line:
                source, _, header = (part.strip() for part in line.partition("->"))
                layers.debts.add((source, header))
            elif line.startswith("backend "):
                name, _, users = line[len("backend "):].partition(":")
                layers.backends[name.strip()] = users.split()
            elif line.startswith("sdl-headers:"):
                layers.sdl_headers = line[len("sdl-headers:"):].split()
            elif ":" in line:
                raise LayersError(f"{path}:{number}: unknown setting: {line}")
            else:
                for folder in line.split():
                    if folder in layers.level:
                        raise LayersError(f"{path}:{number}: {folder} is listed twice")
                    layers.level[folder] = line_of_folders
                line_of_folders += 1
    return layers


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def sources(src):
    for base, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(base, name)
                yield os.path.relpath(full, src).replace(os.sep, "/"), full


def includes(full):
    with open(full, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def wrong_way(layers, source, header):
    """Why including `header` from `source` (both relative to src/) runs the wrong way, or None."""
    here = source.split("/", 1)[0]
    there = header.split("/", 1)[0]
    for backend, users in layers.backends.items():
        if within(header, backend) and not within(source, backend):
            if not any(within(source, user) for user in users):
                return f"{backend} is a backend: only {', '.join(users)} may include it"
    if there == here:
        return None
    if here not in layers.level:
        return f"the folder {here}/ is not in layers.txt"
    if there not in layers.level:
        return f"the folder {there}/ is not in layers.txt"
    if layers.level[there] == layers.level[here]:
        return f"{here}/ and {there}/ are neighbours and stay apart"
    if layers.level[there] < layers.level[here]:
        return f"{there}/ lies above {here}/"
    return None


def check(src, layers):
    """Returns (faults, debts_used): each fault a line to print."""
    folders = {name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name))}
    faults = []
    used = set()
    for source, full in sources(src):
        for number, kind, header in includes(full):
            where = f"src/{source}:{number}"
            if kind == "<" or header.split("/", 1)[0] not in folders:
                if header.startswith("SDL"):
                    if not any(within(source, f) for f in layers.sdl_headers):
                        faults.append(f"{where}: includes {header}: SDL stays inside "
                                      f"{', '.join(layers.sdl_headers)}")
                continue
            reason = wrong_way(layers, source, header)
            if reason is None:
                continue
            if (source, header) in layers.debts:
                used.add((source, header))
                continue
            faults.append(f"{where}: includes {header}: {reason}")
    for source, header in sorted(layers.debts - used):
        faults.append(f"layers.txt: '{source} -> {header}' is no longer needed: drop the line")
    return faults, used


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--src", default=os.path.join(ROOT, "src"))
    parser.add_argument("--layers", default=os.path.join(HERE, "layers.txt"))
    parser.add_argument("--list-debts", action="store_true",
                        help="print every wrong-way include as a debt line and exit")
    args = parser.parse_args(argv)
    try:
        layers = read_layers(args.layers)
    except (OSError, LayersError) as e:
        print(f"check-includes: {e}", file=sys.stderr)
        return 2
    if args.list_debts:
        for source, full in sources(args.src):
            for _, kind, header in includes(full):
                if kind == '"' and wrong_way(layers, source, header):
                    print(f"{source} -> {header}")
        return 0
    faults, used = check(args.src, layers)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} include(s) against the layers in {args.layers}")
        return 1
    print(f"check-includes: the includes follow the layers ({len(used)} listed debts left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
