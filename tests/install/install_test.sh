#!/usr/bin/env bash
# The installed game, as a player's machine gets it from `cmake --install`.
#   install_test.sh tree BUILD_DIR ROOT    install BUILD_DIR into ROOT (DESTDIR) with prefix /usr
#   install_test.sh runs ROOT              start that copy's game as a new player would
#   install_test.sh contents ROOT          it holds what a player needs and nothing of the tests
#   install_test.sh desktop ROOT           its menu entry, icons and store metadata validate
#   install_test.sh manual ROOT            its manual page lists every flag of its --help
set -uo pipefail
mode=$1
root=${3:-${2:-}}
game=$root/usr/bin/stitchbook
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$mode" in
tree)
  build=$2 root=$3
  rm -rf "$root"
  DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 \
    || { cat "$root.log"; fail "cmake --install failed"; }
  [[ -x $root/usr/bin/stitchbook ]] || fail "no usr/bin/stitchbook"
  echo "installed into $root"
  ;;
runs)
  # Another working folder and a fresh home: nothing of the source tree or the build is near.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/elsewhere" "$work/home"
  cd "$work/elsewhere" || exit 1
  log=$work/log.txt
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --screenshot "$work/shot.png" --seconds 1 --report-layout >"$log" 2>&1
  rc=$?
  [[ $rc -eq 0 ]] || { cat "$log"; fail "the installed game exited with $rc"; }
  grep -qxF "[info] Assets folder: $root/usr/share/stitchbook" "$log" \
    || { cat "$log"; fail "the installed game did not take the assets installed beside it"; }
  grep -q "^\[error\]" "$log" && { cat "$log"; fail "the installed game logged an error"; }
  # A first start opens the tutorial: the board shows the tutorial picture (its size is in the
  # PNG header), and no menu tile is laid out.
  read -r w h < <(od -An -tu1 -j16 -N8 "$root/usr/share/stitchbook/tutorial.png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  grep -q "^\[info\] Layout: board $w $h " "$log" \
    || { grep Layout: "$log" | head -3; fail "no tutorial board of ${w}x${h} on a first start"; }
  grep -q "^\[info\] Layout: tile " "$log" && fail "the menu showed on a first start"
  [[ -s $work/shot.png ]] || fail "no screenshot"
  for f in save.dat save_collection_0.dat; do
    [[ -s $work/xdg/stitchbook/$f ]] || { ls -R "$work"; fail "no $f under XDG_DATA_HOME"; }
  done
  [[ -z $(ls -A "$work/home") ]] || { ls -AR "$work/home"; fail "wrote into HOME beside XDG_DATA_HOME"; }
  [[ -z $(ls -A "$work/elsewhere") ]] || fail "wrote into the working folder"
  echo "the installed game found its assets, opened the tutorial and saved under XDG_DATA_HOME"
  ;;
contents)
  cd "$root" || exit 1
  for want in usr/bin/stitchbook usr/bin/savetool usr/share/stitchbook/collections/index.json \
      usr/share/stitchbook/texts/en.json usr/share/stitchbook/sounds/win.wav \
      usr/share/doc/stitchbook/CREDITS.md; do
    [[ -e $want ]] || fail "missing $want"
  done
  extra=$(find . -type f | grep -E 'stitch_tests|stitch_e2e|stitch_bench|fuzz|crash-trial|soak|/tests?/|\.a$|\.h$' || true)
  [[ -z $extra ]] || fail "installed what a player does not need: $extra"
  echo "$(find . -type f | wc -l) files, none of the tests"
  ;;
desktop)
  share=$root/usr/share
  id=io.github.stitchbook.stitchbook
  for size in 16 32 48 64 128 256 512; do
    [[ -s $share/icons/hicolor/${size}x$size/apps/$id.png ]] || fail "no ${size}px icon"
  done
  [[ -s $share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
  tools=0
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry does not validate"
    grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the entry names another icon"
    tools=$((tools + 1))
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" \
      || fail "the store metadata does not validate"
    tools=$((tools + 1))
  fi
  if [[ $tools -lt 2 ]]; then
    echo "SKIP: desktop-file-validate or appstreamcli missing (Debian's desktop-file-utils, appstream)"
    exit 77
  fi
  echo "the desktop entry, its icons and the store metadata are in place and validate"
  ;;
manual)
  page=$root/usr/share/man/man6/stitchbook.6.gz
  [[ -s $page ]] || fail "no manual page stitchbook(6)"
  [[ -s $root/usr/share/man/man1/savetool.1.gz ]] || fail "no manual page savetool(1)"
  roff=$(gzip -dc "$page")
  flags=$("$game" --help | sed -n 's/^  \(-[-a-z]*\).*/\1/p')
  [[ $(wc -l <<<"$flags") -gt 10 ]] || fail "--help listed too few flags: $flags"
  for flag in $flags; do
    grep -qF "\\fB${flag//-/\\-}\\fR" <<<"$roff" || fail "the manual page lacks $flag"
  done
  # And every flag the page lists is one --help lists.
  listed=$(sed -n 's/^\\fB\(\\-[^\\]*\(\\-[^\\]*\)*\)\\fR.*/\1/p' <<<"$roff" | sed 's/\\-/-/g')
  [[ $(sort <<<"$listed") == $(sort <<<"$flags") ]] \
    || fail "the page's flags differ from --help's: $(diff <(sort <<<"$listed") <(sort <<<"$flags"))"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man reports: $warnings"
  fi
  echo "the manual page lists the $(wc -l <<<"$flags") flags --help lists"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
