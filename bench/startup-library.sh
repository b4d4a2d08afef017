#!/usr/bin/env bash
# Start-up with a large library: generates COLLECTIONS x 50 pictures of 40 x 40 (default 60
# collections, 3,000 pictures) into a temporary assets folder beside the game's own sounds and
# interface, then runs the game to its first frame under SDL's offscreen driver and reports the
# whole process's wall time, CPU time and peak memory (GNU time): the first start (no saves, every
# picture decoded once to count its cells, the picture cell cache written) and RUNS later starts
# (default 3; sizes and counts from the cache). Each run ends by writing every save file, with a
# sync each, as quitting does: DATA_PARENT=/dev/shm puts the data folder on a RAM disk to leave
# the disk's syncs out. A collection change is BM_CollectionChange3000Pictures (stitch_bench).
# Needs python3-pil (scripts/install-deps --test).
#   [RUNS=N] [DATA_PARENT=DIR] bench/startup-library.sh [COLLECTIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${STITCHBOOK:-$root/build/release/src/stitchbook}
collections=${1:-60}
runs=${RUNS:-3}
work=$(mktemp -d)
data=$(mktemp -d "${DATA_PARENT:-$work}/data.XXXXXX")
trap 'rm -rf "$work" "$data"' EXIT
mkdir -p "$work/assets/collections"
for entry in "$root"/assets/*; do
  [[ "$(basename "$entry")" == collections ]] || ln -s "$entry" "$work/assets/"
done
/usr/bin/python3 - "$work/assets/collections" "$collections" <<'PY'
import os, random, sys
from PIL import Image
folder, collections = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
for c in range(collections):
    path = os.path.join(folder, f"{c + 1:02d}-library")
    os.makedirs(path)
    for n in range(1, 51):
        image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
        colours = [(rng.randrange(256), rng.randrange(256), rng.randrange(256), 255) for _ in range(8)]
        pixels = image.load()
        for y in range(40):
            for x in range(40):
                if (x - 20) ** 2 + (y - 20) ** 2 < 400:
                    pixels[x, y] = colours[(x // 5 + y // 5 + n) % 8]
        image.save(os.path.join(path, f"{n}.png"))
PY
echo "$(find "$work/assets/collections" -name '*.png' | wc -l) pictures"
run() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    /usr/bin/time -f "%e s wall, %U s user + %S s system, %M KB peak" \
    "$game" --assets "$work/assets" --data-dir "$data" --seconds 0 \
    --screenshot "$work/first.png" 2>&1 >/dev/null | tail -1
}
echo "first start (no saves, no cache): $(run)"
for ((i = 1; i <= runs; ++i)); do
  echo "later start $i (saves of every collection, cache): $(run)"
done
