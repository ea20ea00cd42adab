#!/usr/bin/env bash
# Types into quorvel.exe with real X key events (xdotool through the X server and Wine's
# keyboard handling, not window messages), reads the output box back with wintext.exe,
# and saves a screenshot of the main window.
#   xdotool_typing_test.sh QUORVEL.EXE WINTEXT.EXE SCREENSHOT.PNG
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
wintext=$2
screenshot=$3
title='Quorvel v1.10'
IDC_EDIT_INPUT=1002
IDC_EDIT_OUTPUT=1003

source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and xdotool
make_workspace

# Escapes CR and LF so that expected and actual texts print on one line.
show() { printf '%s' "$1" | od -An -c | tr -s ' \n' ' '; }

control_text() { "$wine_run" "$wintext" "$title" "$1"; }

# Key events are queued asynchronously: poll until the box shows the text (bounded).
expect_text() {
    local id=$1 expected=$2 actual=""
    for _ in $(seq 100); do
        actual=$(control_text "$id" 2>/dev/null; printf x) # x keeps trailing line breaks
        actual=${actual%x}
        [ "$actual" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "control $id shows [$(show "$actual")], expected [$(show "$expected")]"
}

start_private_copy "$quorvel"
# The posted first conversion has run once the output box exists with the encode result
# of the empty input; then the input box has the focus.
expect_text $IDC_EDIT_OUTPUT ""
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Encode: typing runs the conversion on every key.
xdotool type --delay 30 'Hello'
expect_text $IDC_EDIT_INPUT 'Hello'
expect_text $IDC_EDIT_OUTPUT $'SGVsbG8=\r\n'

# Japanese typed on the keyboard arrives whole, each character as its two bytes of code
# page 932, and is encoded as those bytes.
xdotool type --delay 60 'テスト日本'
japanese=$'\x83\x65\x83\x58\x83\x67\x93\xfa\x96\x7b'
expect_text $IDC_EDIT_INPUT "Hello$japanese"
expect_text $IDC_EDIT_OUTPUT "$(printf '%s' "Hello$japanese" | base64 -w0)"$'\r\n'
xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace
expect_text $IDC_EDIT_INPUT 'Hello'

# /usr/bin: a plain "convert" or "import" earlier in PATH may not be ImageMagick's.
/usr/bin/import -window "$window" "$screenshot"
[ -s "$screenshot" ] || fail "no screenshot written"
echo "screenshot: $screenshot"

# Decode, chosen by the radio button's mnemonic, which also moves the focus to it; Tab
# goes on in template order (Save, the check box, then round to the input box).
# Enter in the input box is a line break.
xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace
expect_text $IDC_EDIT_INPUT ''
xdotool key alt+d
expect_text $IDC_EDIT_OUTPUT ''
xdotool key --delay 30 Tab Tab Tab
xdotool type --delay 30 'QUJD'
xdotool key Return
xdotool type --delay 30 'RA=='
expect_text $IDC_EDIT_INPUT $'QUJD\r\nRA=='
expect_text $IDC_EDIT_OUTPUT 'ABCD'

# Esc closes the window: exit code 2, and the INI file holds the mode last selected.
xdotool key Escape
status=0
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program"
wait "$pid" || status=$?
pid=""
[ "$status" -eq 2 ] || fail "exit code $status after Esc, expected 2"
grep -q '^mode=1' "$work/quorvel.ini" || fail "quorvel.ini has no mode=1: $(cat "$work/quorvel.ini" 2>&1)"
echo "PASS"
