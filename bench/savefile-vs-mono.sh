#!/usr/bin/env bash
# Times our save-file reader and writer against Mono's BinaryFormatter on the same file, in the
# same run: one collection of 100 levels of 64 x 64 cells (half stitched), made by savetool,
# read and written in memory by both. Needs the release build and mono-mcs / mono-runtime
# (scripts/install-deps --test).
#   bench/savefile-vs-mono.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
rounds=${1:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/collection.json" <<'PY'
import json, sys
levels, side = 100, 64
collection = {
    "type": "SaveCollection",
    "IsLevelLocked": [k >= 34 for k in range(levels)],
    "Levels": [{
        "Width": side, "Height": side, "PixelsCount": side * side,
        "Pixels": [(i * 37 + k) % 7 < 3 for i in range(side * side)],
        "Percentage": 0.5,
    } for k in range(levels)],
}
json.dump(collection, open(sys.argv[1], "w"))
PY
"$build/tools/savetool/savetool" make "$work/collection.json" "$work/collection.dat"

mcs -nologo -warnaserror+ -out:"$work/Stitchbook.Game.exe" \
  "$root/tests/interop/SaveModel.cs" "$root/bench/SaveFileTiming.cs"
mono_line=$(mono "$work/Stitchbook.Game.exe" "$work/collection.dat" "$rounds")

STITCH_SAVE_FILE="$work/collection.dat" "$build/bench/stitch_bench" \
  --benchmark_filter='BM_SaveFileCollectionAgainstMemcpy' --benchmark_format=json \
  --benchmark_out="$work/ours.json" >/dev/null 2>&1

/usr/bin/python3 - "$work/ours.json" "$mono_line" "$(stat -c %s "$work/collection.dat")" <<'PY'
import json, sys
ours = json.load(open(sys.argv[1]))["benchmarks"][0]
mono = sys.argv[2].split()
mono = {mono[0]: float(mono[1]), mono[2]: float(mono[3])}
size = int(sys.argv[3])
print(f"one collection file, {size} bytes, in memory")
print(f"{'':8}{'ours us':>10}{'Mono us':>10}{'Mono/ours':>11}{'ours/memcpy':>13}")
for what in ("read", "write"):
    o, m = ours[what + "_us"], mono[what + "_us"]
    print(f"{what:8}{o:10.1f}{m:10.1f}{m / o:11.1f}{ours[what + '_per_memcpy']:13.2f}")
print(f"{'memcpy':8}{ours['memcpy_us']:10.1f}")
PY
