#!/usr/bin/env bash
# savetool from the outside, as a player or developer runs it: every fixture save file dumps to
# its JSON and is made back byte for byte (from a file and from stdin), bad input ends with
# status 1 and one line on stderr, wrong usage with status 2, and a failed make never leaves a
# half-written or temporary file behind.
#   savetool_test.sh SAVETOOL FIXTURES_DIR WORK_DIR
set -u

tool=$1
fixtures=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

passed=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}
pass() {
    passed=$((passed + 1))
}

# run NAME STATUS ARGS...: runs the tool with stdin from $stdin_file (or none) and checks its
# exit status; status 1 must come with exactly one line on stderr.
stdin_file=/dev/null
run() {
    local name=$1 want=$2
    shift 2
    "$tool" "$@" <"$stdin_file" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    if [[ $got -ne $want ]]; then
        fail "$name: exit status $got, expected $want ($(head -c 200 "$work/stderr"))"
        return 1
    fi
    if [[ $want -eq 1 && $(wc -l <"$work/stderr") -ne 1 ]]; then
        fail "$name: expected one line on stderr, got: $(cat "$work/stderr")"
        return 1
    fi
    pass
    return 0
}

same_file() {
    local name=$1 a=$2 b=$3
    if cmp -s "$a" "$b"; then
        pass
    else
        fail "$name: $a and $b differ"
    fi
}

# --- Every fixture: dump, make, round trip.
count=0
for json in "$fixtures"/*.json; do
    base=${json%.json}
    name=$(basename "$base")
    dat=$base.dat
    count=$((count + 1))

    run "dump $name" 0 dump "$dat" && same_file "dump $name" "$work/stdout" "$json"

    run "make $name" 0 make "$json" "$work/$name.dat" && same_file "make $name" "$work/$name.dat" "$dat"
    [[ -s "$work/stdout" ]] && fail "make $name: printed on stdout"

    stdin_file=$json
    run "make $name from stdin" 0 make - "$work/$name.stdin.dat" &&
        same_file "make $name from stdin" "$work/$name.stdin.dat" "$dat"
    stdin_file=/dev/null

    # dump -> make reproduces the file's bytes; make -> dump reproduces the JSON.
    run "round trip $name (dump)" 0 dump "$work/$name.dat" && cp "$work/stdout" "$work/$name.rt.json"
    run "round trip $name (make)" 0 make "$work/$name.rt.json" "$work/$name.rt.dat" &&
        same_file "round trip $name" "$work/$name.rt.dat" "$dat"
done
[[ $count -ge 5 ]] || fail "only $count fixtures found in $fixtures"

# --- Unreadable or invalid input: status 1, one line on stderr.
main="$fixtures/main-default.dat"
head -c 120 "$main" >"$work/cut.dat"
: >"$work/empty.dat"
printf '{"type":"SaveData"' >"$work/syntax.json"
sed 's/"LaunchCount":0/"LaunchCount":0,"Extra":1/' "$fixtures/main-default.json" >"$work/unknown-key.json"
sed 's/,"LaunchCount":0//' "$fixtures/main-default.json" >"$work/missing-key.json"
sed 's/"LaunchCount":0/"LaunchCount":2147483648/' "$fixtures/main-default.json" >"$work/range.json"
sed 's/"LaunchCount":0/"LaunchCount":1.5/' "$fixtures/main-default.json" >"$work/fraction.json"
sed 's/"type":"SaveData"/"type":"Settings"/' "$fixtures/main-default.json" >"$work/type.json"
sed 's/"Pixels":\[true,false,true\]/"Pixels":[1,0,1]/' "$fixtures/collection-example.json" >"$work/cells.json"
echo '[1,2,3]' >"$work/array.json"

run "dump of a missing file" 1 dump "$work/no-such.dat"
run "dump of a file cut short" 1 dump "$work/cut.dat"
run "dump of an empty file" 1 dump "$work/empty.dat"
run "dump of a JSON file" 1 dump "$fixtures/main-default.json"
run "dump of a folder" 1 dump "$work"
run "make from a missing file" 1 make "$work/no-such.json" "$work/x.dat"
for bad in syntax unknown-key missing-key range fraction type cells array; do
    run "make from $bad JSON" 1 make "$work/$bad.json" "$work/$bad.dat"
    [[ -e "$work/$bad.dat" ]] && fail "make from $bad JSON: left an output file"
done
run "make from unknown-key JSON names the key" 1 make "$work/unknown-key.json" "$work/k.dat" &&
    { grep -q "Extra" "$work/stderr" && pass || fail "unknown key not named: $(cat "$work/stderr")"; }
run "make into a missing folder" 1 make "$fixtures/main-default.json" "$work/no-such-folder/x.dat"

# A failed make leaves the previous OUT untouched and no temporary file.
mkdir -p "$work/keep"
cp "$main" "$work/keep/save.dat"
run "make over a file from bad JSON" 1 make "$work/syntax.json" "$work/keep/save.dat" &&
    same_file "failed make keeps the old file" "$work/keep/save.dat" "$main"
mkdir -p "$work/keep/folder.dat"
run "make over a folder" 1 make "$fixtures/main-default.json" "$work/keep/folder.dat"
leftovers=$(ls "$work/keep" | grep -v -x -e save.dat -e folder.dat)
[[ -z "$leftovers" ]] && pass || fail "temporary files left behind: $leftovers"

# A game's data folder while a game plays on it (its lock held): refused, the save untouched.
if command -v flock >/dev/null; then
    mkdir -p "$work/playing"
    cp "$main" "$work/playing/save.dat"
    # One process holds the lock (the shell becomes the sleep, so killing it lets the lock go).
    (exec 9>"$work/playing/stitchbook.lock"; flock -x 9; exec sleep 30) &
    holder=$!
    sleep 0.2
    run "make into a folder a game holds" 1 make "$fixtures/main-default.json" "$work/playing/save.dat" &&
        same_file "the held folder's save is untouched" "$work/playing/save.dat" "$main"
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    run "make into that folder once the game is gone" 0 make "$fixtures/main-default.json" \
        "$work/playing/save.dat"
fi

# --- Wrong usage: status 2 with the usage text.
run "no arguments" 2
run "dump without a file" 2 dump
run "dump with two files" 2 dump "$main" "$main"
run "make without an output" 2 make "$fixtures/main-default.json"
run "make with an extra argument" 2 make a b c
run "unknown command" 2 frob "$main"
grep -q "usage:" "$work/stderr" && pass || fail "usage text missing on wrong usage"
run "help" 0 --help

echo "savetool: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
