#!/usr/bin/env bash
# The game's save files against the platform's reference serializer (mono's BinaryFormatter),
# on every fixture of tests/tools/fixtures:
#   same-bytes      the game's writer (savetool make) and mono write identical bytes
#   other-library   files mono writes from another assembly (Other.Lib, fields reordered, extra
#                   fields) read in the game's reader (savetool dump) with the same values
#   mono-reads      mono reads the files the game writes: same values, and serialized again
#                   they are the same bytes
#   interop_test.sh MODE SAVETOOL MONO PROGRAMS_DIR FIXTURES_DIR WORK_DIR
set -u

mode=$1
savetool=$2
mono=$3
programs=$4
fixtures=$5
work=$6
rm -rf "$work"
mkdir -p "$work"

game_exe="$programs/Stitchbook.Game.exe"
other_exe="$programs/Other.Lib.exe"
passed=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}
pass() {
    passed=$((passed + 1))
}

# step NAME COMMAND...: runs a command that must succeed.
step() {
    local name=$1
    shift
    if "$@" 2>"$work/stderr"; then
        return 0
    fi
    fail "$name: $(head -c 300 "$work/stderr")"
    return 1
}

count=0
for json in "$fixtures"/*.json; do
    name=$(basename "${json%.json}")
    count=$((count + 1))
    case "$mode" in
    same-bytes)
        step "$name: savetool make" "$savetool" make "$json" "$work/$name.game.dat" &&
            step "$name: mono write" "$mono" "$game_exe" write "$json" "$work/$name.mono.dat" &&
            if cmp "$work/$name.game.dat" "$work/$name.mono.dat"; then pass; else fail "$name: bytes differ"; fi
        ;;
    other-library)
        if step "$name: mono write as Other.Lib" "$mono" "$other_exe" write "$json" "$work/$name.other.dat"; then
            if ! grep -q "Other.Lib, Version=1.2.3.4" "$work/$name.other.dat"; then
                fail "$name: the file does not name the other library"
            elif step "$name: savetool dump" "$savetool" dump "$work/$name.other.dat" >"$work/$name.json"; then
                if cmp -s "$work/$name.json" "$json"; then
                    pass
                else
                    fail "$name: read $(head -c 300 "$work/$name.json")"
                fi
            fi
        fi
        ;;
    mono-reads)
        if step "$name: savetool make" "$savetool" make "$json" "$work/$name.dat"; then
            step "$name: mono read" "$mono" "$game_exe" read "$work/$name.dat" >"$work/$name.json" &&
                if cmp -s "$work/$name.json" "$json"; then pass; else fail "$name: mono read $(head -c 300 "$work/$name.json")"; fi
            step "$name: mono rewrite" "$mono" "$game_exe" rewrite "$work/$name.dat" "$work/$name.again.dat" &&
                if cmp "$work/$name.dat" "$work/$name.again.dat"; then pass; else fail "$name: mono wrote it back differently"; fi
        fi
        ;;
    *)
        echo "unknown mode $mode"
        exit 2
        ;;
    esac
done
[[ $count -ge 5 ]] || fail "only $count fixtures found in $fixtures"

echo "interop $mode: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
