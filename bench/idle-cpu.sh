#!/usr/bin/env bash
# Measures how much of one core the game uses while it stands still in a real X window.
#   bench/idle-cpu.sh [SECONDS] [-- GAME FLAGS...]
# e.g. bench/idle-cpu.sh 10 -- --open 0:0    (a still board; without flags: the menu)
# Starts its own Xvfb (Debian package xvfb) unless DISPLAY is set, waits three seconds for the
# game to settle, then samples the process's user+system time from /proc/PID/stat over
# SECONDS (default 10) and prints the share of one core and the frames it ran and drew.
# KEYS="Escape" (xdotool key names, Debian package xdotool) are pressed in the window before the
# measurement, e.g. to stand on the exit dialog; HOLD=1 holds the left mouse button down near the
# window's lower left corner through the measurement (press-and-hold: frames run, none drawn).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${STITCHBOOK:-$root/build/release/src/stitchbook}
seconds=${1:-10}
shift || true
[[ "${1:-}" == "--" ]] && shift
data=$(mktemp -d)
xpid=
cleanup() {
  [[ -n "${gpid:-}" ]] && kill "$gpid" 2>/dev/null || true
  [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=$display
  sleep 1
fi
SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" "$@" >"$data/log.txt" 2>&1 &
gpid=$!
sleep 3
if [[ -n "${KEYS:-}" ]]; then
  xdotool search --sync --name Stitchbook windowfocus --sync key $KEYS
  sleep 2
fi
if [[ -n "${HOLD:-}" ]]; then
  xdotool mousemove --window "$(xdotool search --name Stitchbook | head -1)" 20 900 mousedown 1
  sleep 0.5
fi
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$gpid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "cpu %.2f %% of one core over %s s\n", 100 * (a - b) / t / s, s }'
[[ -n "${HOLD:-}" ]] && xdotool mouseup 1
kill -TERM "$gpid"
wait "$gpid" 2>/dev/null || true
gpid=
grep -h "Frames:" "$data/log.txt" || true
[[ -n "${SHOWLOG:-}" ]] && grep -v Collection "$data/log.txt"
