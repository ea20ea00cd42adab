# Sourced by the shell tests that drive quorvel.exe through the X server, after
# `set -euo pipefail`.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine_run=$root/scripts/wine-run

# Exits 77 (skipped) without an X display or without one of the named tools.
needs_display_and() {
    local tool missing=${DISPLAY:+no}
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing=""
    done
    if [ -z "$missing" ]; then
        echo "skipped: needs DISPLAY and $*" >&2
        exit 77
    fi
}

# A private folder in $work, removed at exit together with the program whose process id
# the test keeps in $pid (empty: none to stop).
make_workspace() {
    work=$(mktemp -d)
    pid=""
    trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
}

# Starts a private copy of the program (so that the INI file beside it is the test's own)
# and waits for its window titled $title: sets $pid and $window.
start_private_copy() {
    cp "$1" "$work/quorvel.exe"
    "$wine_run" "$work/quorvel.exe" &
    pid=$!
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            local code=0
            wait "$pid" || code=$?
            pid=""
            fail "quorvel.exe ended (exit status $code) before showing its window"
        fi
        sleep 0.1
    done
    fail "no window named '$title'"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
