#!/usr/bin/env bash
# The Debian package of the release build, made by CPack into a temporary folder from the
# binaries already built: it holds the game, its assets, icons, menu entry, store metadata and
# manual page and nothing of the tests; its dependencies name the fonts and the libraries
# dpkg-shlibdeps found; lintian reports no error or warning.
#   deb_package_test.sh BUILD_DIR
set -uo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool (Debian's dpkg-dev and cmake)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/stitchbook_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { cat "$work/cpack.log"; fail "no package made"; }
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
id=io.github.stitchbook.stitchbook
for want in usr/games/stitchbook usr/games/savetool usr/share/stitchbook/collections/index.json \
    usr/share/stitchbook/tutorial.png usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/man/man6/stitchbook.6.gz usr/share/doc/stitchbook/copyright \
    usr/share/doc/stitchbook/changelog.gz; do
  grep -qxF "$want" <<<"$files" || fail "the package lacks $want"
done
for size in 16 32 48 64 128 256 512; do
  grep -qxF "usr/share/icons/hicolor/${size}x$size/apps/$id.png" <<<"$files" \
    || fail "the package lacks the ${size}px icon"
done
extra=$(grep -E 'stitch_tests|stitch_e2e|stitch_bench|fuzz|crash-trial|soak|make-manual|/tests?/|\.a$|\.h$' <<<"$files")
[[ -z $extra ]] || fail "the package holds what a player does not need: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for want in fonts-noto-core fonts-noto-cjk libsdl2-2.0-0 libc6; do
  grep -q "\b$want\b" <<<"$depends" || fail "Depends lacks $want: $depends"
done
if command -v lintian >/dev/null; then
  report=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ')
  [[ -z $report ]] || fail "lintian: $report"
  echo "lintian: no error or warning"
else
  echo "lintian not installed: the package's contents were checked, not its policy"
fi
echo "$(basename "$deb"): $(wc -l <<<"$files") entries"
