#!/usr/bin/env bash
# The clipboard shared with X programs: UTF-8 text that xclip holds arrives through the
# Paste button (pressed with its mnemonic, real X key events) as code page 932 bytes, and
# the Copy button's text reaches xclip -o.
#   x11_clipboard_test.sh QUORVEL.EXE WINTEXT.EXE
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
wintext=$2
title='Quorvel v1.10'
IDC_EDIT_INPUT=1002
IDC_EDIT_OUTPUT=1003

source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and xdotool xclip
make_workspace

show() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }

# Compares through files: the texts hold CR and bytes that are not UTF-8.
expect_text() {
    local id=$1 expected_file=$2 tries=${3:-100}
    for _ in $(seq "$tries"); do
        "$wine_run" "$wintext" "$title" "$id" >"$work/actual" 2>/dev/null || true
        cmp -s "$work/actual" "$expected_file" && return 0
        sleep 0.1
    done
    fail "control $id shows [$(show "$(cat "$work/actual")")], expected [$(show "$(cat "$expected_file")")]"
}

expect_x_clipboard() {
    local expected=$1 actual=""
    for _ in $(seq 100); do
        actual=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$actual" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "the X clipboard holds [$actual], expected [$expected]"
}

start_private_copy "$quorvel"
: >"$work/empty"
expect_text $IDC_EDIT_OUTPUT "$work/empty"

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1"
}

# Wine takes over a new X clipboard a moment after its owner changes; until then Paste
# finds the old content, so the key is pressed again until the box shows the text.
paste_until() {
    local id=$1 expected_file=$2
    for _ in $(seq 20); do
        press alt+p
        (expect_text "$id" "$expected_file" 10 2>/dev/null) && return 0
    done
    expect_text "$id" "$expected_file" 1
}

# X to the program: UTF-8 on the X clipboard, CP932 in the input box, encoded as such.
text='日本語のテキスト, two lines
second line'
printf '%s' "$text" | xclip -selection clipboard -i
expect_x_clipboard "$text"
printf '%s' "$text" | sed 's/$/\r/' | head -c -1 | iconv -f UTF-8 -t CP932 >"$work/input"
paste_until $IDC_EDIT_INPUT "$work/input"
base64 -w 76 "$work/input" | sed 's/$/\r/' >"$work/output"
expect_text $IDC_EDIT_OUTPUT "$work/output"

# The program to X: Copy output puts the output box's text on the clipboard.
press alt+c
expect_x_clipboard "$(tr -d '\r' <"$work/output")"

# Decoded Japanese text copied out arrives in X as UTF-8.
printf '%s' "$(base64 -w 0 "$work/input")" | xclip -selection clipboard -i
expect_x_clipboard "$(base64 -w 0 "$work/input")"
press alt+d
paste_until $IDC_EDIT_OUTPUT "$work/input"
press alt+c
expect_x_clipboard "$text"
echo "PASS"
