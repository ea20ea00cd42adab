#!/usr/bin/env bash
# The launcher of scripts/run hands the program beside it exactly the command-line tail in
# QUORVEL_COMMAND_TAIL, through the Unix environment and Wine: quotes, backslashes, blanks,
# Japanese text and characters that a shell would take are unchanged. A probe stands in for
# the program and prints what it received; its exit code comes back through the launcher.
#   launcher_test.sh LAUNCHER.exe TAIL-PROBE.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
quorvel_wine_prepare

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/launch_with_tail.exe"
cp "$2" "$work/quorvel.exe"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

hex() { od -An -tx1 -v | tr -d ' \n'; }

tails=(
    ''
    '-e -t:hello -q'
    '-i:"Z:\tmp\入力 file.txt" -o:"C:\My Files\出力.b64" -e -q'
    '-t:"a\\" b\"  c\" d'
    'ends with a backslash\'
    '%PATH% ^& | < > !x! $HOME `id` *'
    '"quoted whole" and "unbalanced'
    'a    b'
    '  leading and trailing  '
    $'a\tb'
)

for tail in "${tails[@]}"; do
    status=0
    QUORVEL_COMMAND_TAIL=$tail wine "$work/launch_with_tail.exe" >"$work/out" 2>"$work/err" ||
        status=$?
    got_wide=$(tr -d '\r' <"$work/out" | sed -n 's/^wide=//p')
    got_ansi=$(tr -d '\r' <"$work/out" | sed -n 's/^ansi=//p')
    want_wide=$(printf '%s' "$tail" | hex)
    # The program's tail starts after the blanks that follow its path.
    leading=${tail%%[!$' \t']*}
    want_ansi=$(printf '%s' "${tail#"$leading"}" | iconv -f UTF-8 -t CP932 | hex)
    [ "$status" -eq 7 ] || fail "[$tail]: exit code $status, want the program's 7 ($(cat "$work/err"))"
    [ "$got_wide" = "$want_wide" ] || fail "[$tail]: command line after the path $got_wide, want $want_wide"
    [ "$got_ansi" = "$want_ansi" ] || fail "[$tail]: ANSI tail $got_ansi, want $want_ansi"
done

[ "$failures" -eq 0 ] || exit 1
echo "launcher: ${#tails[@]} command-line tails passed unchanged"
