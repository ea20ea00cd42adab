#!/usr/bin/env bash
# scripts/run as a user types it, on a machine without a DISPLAY: paths in quotes with
# blanks and Japanese reach the program and a scripted conversion writes its file and ends
# with exit code 0; a command-line error and a window left open are reported and the run
# ends with the program's exit code 2 instead of waiting unseen. Each run has a bound.
#   run_script_test.sh BUILD-FOLDER   (the folder that holds win32/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export QUORVEL_BUILD=$1
# Without a DISPLAY scripts/run starts an X server and a wineserver of its own; a prefix of
# its own keeps them apart from whatever else runs Wine here.
export QUORVEL_WINEPREFIX=$QUORVEL_BUILD/wine-unseen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dos() { echo "Z:${1//\//\\}"; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run ARGS...: scripts/run from $work/入力 フォルダ without a DISPLAY; sets $status and
# leaves its standard error in $work/err.
run() {
    status=0
    (cd "$work/入力 フォルダ" && timeout -k 10 300 env -u DISPLAY "$root/scripts/run" "$@") \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -ne 124 ] || fail "scripts/run $* did not end"
}

# expect_file FILE CONTENT CASE
expect_file() {
    if [ ! -e "$1" ]; then
        fail "$3: no file ${1#"$work"/}"
    elif [ "$(cat "$1")" != "$2" ]; then
        fail "$3: ${1#"$work"/} holds [$(cat "$1")], want [$2]"
    fi
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "$2: exit code $status, want $1; stderr: $(cat "$work/err")"
}

mkdir -p "$work/入力 フォルダ" "$work/出力 dir"
out="$work/出力 dir/出力 file.txt"

# Text in, a path with blanks and Japanese out.
run -e -t:hello "-o:\"$(dos "$out")\"" -q
expect_status 0 "encode to a quoted path"
expect_file "$out" aGVsbG8= "encode to a quoted path"

# A quoted parameter keeps its run of blanks.
rm -f "$out"
run -e '-t:"a  b"' "-o:\"$(dos "$out")\"" -q
expect_status 0 "quoted text"
expect_file "$out" YSAgYg== "quoted text"

# A quoted input path, and an output path relative to the folder scripts/run was started in.
printf 'こんにちは 世界' >"$work/original.txt"
base64 -w 76 "$work/original.txt" >"$work/入力 フォルダ/in put.b64"
run "-i:\"$(dos "$work/入力 フォルダ/in put.b64")\"" '-o:"decoded 出力.txt"' -q
expect_status 0 "decode between quoted paths"
expect_file "$work/入力 フォルダ/decoded 出力.txt" "$(cat "$work/original.txt")" \
    "decode between quoted paths"

# A command-line error: its box is reported, not left waiting, and nothing is written.
rm -f "$out"
run -e -x "-o:\"$(dos "$out")\"" -q
expect_status 2 "command-line error"
grep -q 'コマンドライン引数が間違っています。 cause: unknown argument exists.  arg: x' "$work/err" ||
    fail "command-line error: its text is not reported: $(cat "$work/err")"
[ ! -e "$out" ] || fail "command-line error: an output file was written"

# Without -q the window would stay open: the conversion is done, then the window is closed.
run -e -t:hello "-o:\"$(dos "$out")\""
expect_status 2 "no -q"
expect_file "$out" aGVsbG8= "no -q"
grep -q 'closed it as its close box does' "$work/err" ||
    fail "no -q: closing the window is not reported: $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "scripts/run: every run ended as expected"
