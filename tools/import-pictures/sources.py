"""Fetches the openly licensed art packages from npm into the tool's cache and turns a source
id of the picture list into SVG text.

Source ids:
  tw:<short-name or code points>   Twemoji (art CC BY 4.0), e.g. tw:fox or tw:1f98a
  fl:<icon-name>                   Fluent Emoji Flat (MIT), e.g. fl:fox
  db:<seed>                        DiceBear pixel-art face (CC0), drawn from the seed

The cache lives in .cache/ next to this file (git-ignored); nothing here is needed by the game.
"""

from __future__ import annotations

import json
import os
import pathlib
import re
import shutil
import subprocess
import tarfile

HERE = pathlib.Path(__file__).resolve().parent
CACHE = HERE / ".cache"

# Pinned versions: a rebuild from the same list gives the same pictures.
PACKAGES = {
    "twemoji": ("@twemoji/svg", "15.0.0"),
    "emojidata": ("emoji-datasource-twitter", "16.0.0"),
    "fluent": ("@iconify-json/fluent-emoji-flat", "1.2.6"),
    "dicebear": ("@dicebear/pixel-art", "9.4.3"),
    "dicebear-core": ("@dicebear/core", "9.4.3"),
}


class SourceError(Exception):
    """A source id that cannot be resolved or a package that cannot be fetched."""


# Of the emoji data only the index is needed, not its 60 MB of sprite sheets.
_ONLY = {"emojidata": ("emoji.json", "LICENSE", "README.md", "package.json")}


def _safe_extract(tgz: pathlib.Path, dest: pathlib.Path, only=None) -> None:
    """Unpacks an npm tarball's package/ folder into dest, refusing odd member paths."""
    tmp = dest.with_name(dest.name + ".tmp")
    shutil.rmtree(tmp, ignore_errors=True)
    tmp.mkdir(parents=True)
    with tarfile.open(tgz, "r:gz") as tar:
        for member in tar.getmembers():
            name = pathlib.PurePosixPath(member.name)
            if name.is_absolute() or ".." in name.parts:
                raise SourceError(f"{tgz.name}: unsafe path {member.name}")
            if not (member.isfile() or member.isdir()):
                continue
            parts = name.parts[1:]  # drop the leading "package/"
            if not parts or (only is not None and "/".join(parts) not in only):
                continue
            target = tmp.joinpath(*parts)
            if member.isdir():
                target.mkdir(parents=True, exist_ok=True)
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            src = tar.extractfile(member)
            if src is None:
                continue
            with src, open(target, "wb") as out:
                shutil.copyfileobj(src, out)
    shutil.rmtree(dest, ignore_errors=True)
    tmp.rename(dest)


def package_dir(key: str) -> pathlib.Path:
    """The unpacked folder of a pinned package, fetched with `npm pack` on first use."""
    name, version = PACKAGES[key]
    dest = CACHE / "node_modules" / name
    stamp = dest / ".fetched-version"
    if stamp.is_file() and stamp.read_text().strip() == version:
        return dest
    if shutil.which("npm") is None:
        raise SourceError("npm is needed to fetch the art packages (only for this tool)")
    packs = CACHE / "packs"
    packs.mkdir(parents=True, exist_ok=True)
    print(f"fetching {name}@{version} ...", flush=True)
    proc = subprocess.run(["npm", "pack", f"{name}@{version}", "--silent",
                           "--pack-destination", str(packs)],
                          capture_output=True, text=True, check=False)
    if proc.returncode != 0:
        raise SourceError(f"npm pack {name}@{version} failed: {proc.stderr.strip()}")
    tgz = packs / proc.stdout.strip().splitlines()[-1]
    if not tgz.is_file():
        raise SourceError(f"npm pack {name}@{version} left no tarball")
    _safe_extract(tgz, dest, _ONLY.get(key))
    stamp.write_text(version + "\n")
    return dest


class Sources:
    """Resolves source ids to SVG text; loads each package's index once."""

    def __init__(self):
        self._emoji = None
        self._fluent = None
        self._dicebear = {}

    # --- Twemoji -------------------------------------------------------------------------------

    def _emoji_index(self) -> dict:
        if self._emoji is None:
            data = json.loads((package_dir("emojidata") / "emoji.json").read_text("utf-8"))
            index = {}
            for e in data:
                for sn in e.get("short_names") or []:
                    index.setdefault(sn, e)
            self._emoji = index
        return self._emoji

    def emoji_info(self, short_name: str):
        """The emoji-datasource record of a short name, or None."""
        return self._emoji_index().get(short_name)

    def twemoji(self, ident: str) -> str:
        base = package_dir("twemoji")
        e = self.emoji_info(ident)
        if e is not None:
            code = e["unified"].lower()
        elif re.fullmatch(r"[0-9a-fA-F]{4,6}(-[0-9a-fA-F]{4,6})*", ident):
            code = ident.lower()
        else:
            raise SourceError(f"tw:{ident}: unknown emoji short name")
        for cand in (code, code.replace("-fe0f", "")):
            path = base / f"{cand}.svg"
            if path.is_file():
                return path.read_text("utf-8")
        raise SourceError(f"tw:{ident}: no Twemoji file {code}.svg")

    # --- Fluent Emoji Flat ---------------------------------------------------------------------

    def fluent(self, ident: str) -> str:
        if self._fluent is None:
            self._fluent = json.loads((package_dir("fluent") / "icons.json").read_text("utf-8"))
        data = self._fluent
        icons, aliases = data.get("icons", {}), data.get("aliases", {})
        name = ident
        for _ in range(8):
            if name in icons or name not in aliases:
                break
            name = aliases[name].get("parent", "")
        icon = icons.get(name)
        if not isinstance(icon, dict) or not isinstance(icon.get("body"), str):
            raise SourceError(f"fl:{ident}: no such icon")
        left = float(icon.get("left", data.get("left", 0)))
        top = float(icon.get("top", data.get("top", 0)))
        width = float(icon.get("width", data.get("width", 16)))
        height = float(icon.get("height", data.get("height", 16)))
        return (f'<svg xmlns="http://www.w3.org/2000/svg" '
                f'xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'viewBox="{left} {top} {width} {height}">{icon["body"]}</svg>')

    # --- DiceBear pixel art --------------------------------------------------------------------

    def dicebear(self, seed: str) -> str:
        if seed not in self._dicebear:
            self._dicebear.update(self._render_dicebear([seed]))
        return self._dicebear[seed]

    def prefetch_dicebear(self, seeds) -> None:
        """Draws many faces with one run of node."""
        todo = sorted({s for s in seeds if s not in self._dicebear})
        if todo:
            self._dicebear.update(self._render_dicebear(todo))

    def _render_dicebear(self, seeds) -> dict:
        package_dir("dicebear-core")
        package_dir("dicebear")
        if shutil.which("node") is None:
            raise SourceError("node is needed to draw the DiceBear faces (only for this tool)")
        script = CACHE / "draw-dicebear.mjs"
        shutil.copyfile(HERE / "draw-dicebear.mjs", script)
        proc = subprocess.run(["node", str(script)], input=json.dumps(list(seeds)),
                              capture_output=True, text=True, cwd=str(CACHE), check=False,
                              env={**os.environ, "NODE_NO_WARNINGS": "1"})
        if proc.returncode != 0:
            raise SourceError("drawing DiceBear faces failed: " + proc.stderr.strip())
        try:
            result = json.loads(proc.stdout)
        except json.JSONDecodeError as err:
            raise SourceError(f"DiceBear output is not JSON: {err}") from err
        if not isinstance(result, dict) or not all(isinstance(result.get(s), str) for s in seeds):
            raise SourceError("DiceBear output misses faces")
        return result

    # --- Any -----------------------------------------------------------------------------------

    def svg(self, source_id: str) -> str:
        """SVG text of a source id."""
        kind, _, ident = source_id.partition(":")
        if not ident:
            raise SourceError(f"{source_id}: expected <source>:<id>")
        if kind == "tw":
            return self.twemoji(ident)
        if kind == "fl":
            return self.fluent(ident)
        if kind == "db":
            return self.dicebear(ident)
        raise SourceError(f"{source_id}: unknown source '{kind}' (tw, fl or db)")
