#!/usr/bin/env bash
# Start-up commands with the clipboard shared with X programs: -p takes the UTF-8 text
# that xclip holds as code page 932 bytes, and -c hands the encoded output back to X.
#   x11_startup_clipboard_test.sh QUORVEL.EXE
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and xclip
make_workspace

mkdir "$work/keeper"
cp "$quorvel" "$work/quorvel.exe"
cp "$quorvel" "$work/keeper/quorvel.exe"
# Wine serves its clipboard to X only while one of its programs runs (its desktop process
# goes with the last one), so a window of the program stays open meanwhile.
"$wine_run" "$work/keeper/quorvel.exe" &
pid=$!

text='hello, 世界'
expected=$(printf '%s' "$text" | iconv -f UTF-8 -t CP932 | base64 -w 0)
# Wine takes a new X clipboard over a moment after its owner changes; until then -p finds
# the old content or none (exit code 3: no input), so the text is offered again and the
# command run again.
for _ in $(seq 50); do
    printf '%s' "$text" | xclip -selection clipboard -i
    status=0
    (cd "$work" && "$wine_run" ./quorvel.exe -p -e -c -q) || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "exit code $status"
    actual=$(xclip -o -selection clipboard 2>/dev/null || true)
    if [ "$actual" = "$expected" ]; then
        [ "$status" -eq 0 ] || fail "the text was copied, yet exit code $status"
        echo "PASS"
        exit 0
    fi
    sleep 0.2
done
fail "the X clipboard holds [$actual], expected [$expected]"
