#!/usr/bin/env bash
# Pastes from an X program into quorvel.exe's input box with real X key events (xdotool,
# through the X server and Wine's keyboard handling): Ctrl+V, Shift+Insert, and the box's
# context menu (Shift+F10, then its Paste item). A text that fits is pasted; one larger
# than the box takes (5 MiB) is refused whole, and only what is typed after it arrives.
#   x11_paste_limit_test.sh QUORVEL.EXE WINTEXT.EXE
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
wintext=$2
title='Quorvel v1.10'
IDC_EDIT_INPUT=1002

source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and xdotool xclip
make_workspace
# The X program that holds the clipboard: one at a time, stopped at the end (it would
# otherwise serve its text, and hold the test's output open, until the X server ends).
xclip_pid=""
trap 'if [ -n "$xclip_pid" ]; then kill "$xclip_pid" 2>/dev/null || true; fi
      if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

offer_on_x_clipboard() {
    if [ -n "$xclip_pid" ]; then kill "$xclip_pid" 2>/dev/null || true; fi
    xclip -selection clipboard -i -quiet <"$1" >/dev/null 2>&1 &
    xclip_pid=$!
}

input_text() {
    "$wine_run" "$wintext" "$title" $IDC_EDIT_INPUT 2>/dev/null || true
}

# Types the marker "x" and prints what the box holds before it once it shows: every key
# pressed before the marker has been handled by then.
# A refused paste shows the error box ("Quorvel"), which has the keyboard: Enter closes it.
close_error_box() {
    for _ in $(seq 50); do
        if xdotool search --name '^Quorvel$' >/dev/null 2>&1; then
            xdotool key Return
            return 0
        fi
        sleep 0.1
    done
}

text_before_marker() {
    xdotool key x
    local text
    for _ in $(seq 100); do
        text=$(input_text)
        if [[ $text == *x ]]; then
            printf '%s' "${text%x}"
            return 0
        fi
        # An error box that came late took the marker: closed, and the marker typed again.
        if xdotool search --name '^Quorvel$' >/dev/null 2>&1; then
            xdotool key Return
            sleep 0.2
            xdotool key x
        fi
        sleep 0.1
    done
    fail "the marker key did not arrive; the box holds ${#text} bytes"
}

clear_input() {
    xdotool key ctrl+a BackSpace
    for _ in $(seq 100); do
        [ -z "$(input_text)" ] && return 0
        sleep 0.1
    done
    fail "the input box did not empty"
}

start_private_copy "$quorvel"
xdotool windowfocus --sync "$window" 2>/dev/null || true

fits=QUJD
printf '%s' "$fits" >"$work/fits"
head -c $((5 << 20)) /dev/zero | tr '\0' Q >"$work/too-large"
for way in ctrl+v shift+Insert 'shift+F10 p'; do
    # Wine takes a new X clipboard over a moment after its owner changes: until then the
    # paste finds the one before, so it is tried again.
    offer_on_x_clipboard "$work/fits"
    pasted=""
    for _ in $(seq 30); do
        clear_input
        # shellcheck disable=SC2086  # the menu's two keys
        xdotool key --delay 100 $way
        pasted=$(text_before_marker)
        [ "$pasted" = "$fits" ] && break
        sleep 0.2
    done
    [ "$pasted" = "$fits" ] || fail "$way pasted ${#pasted} bytes, expected $fits"

    offer_on_x_clipboard "$work/too-large"
    refused=""
    for _ in $(seq 30); do
        clear_input
        # shellcheck disable=SC2086
        xdotool key --delay 100 $way
        close_error_box
        pasted=$(text_before_marker)
        if [ -z "$pasted" ]; then
            refused=yes
            break
        fi
        [ "$pasted" = "$fits" ] || fail "$way left ${#pasted} bytes of a 5 MiB paste in the box"
        sleep 0.2
    done
    [ -n "$refused" ] || fail "$way: the 5 MiB text never reached the program"
    echo "$way: a text that fits is pasted, 5 MiB are refused"
done
echo "PASS"
