#!/usr/bin/env bash
# The packages of `scripts/setup run` give a readable window: offered only their font files
# (a fontconfig configuration built from their file lists, whatever else this machine
# holds), fontconfig finds a face for Japanese, one of them installs Marlett, and Wine
# draws the dialogs, the message boxes and the caption with faces that have a glyph for
# every character of their text, and the caption buttons with Marlett. Without the run
# set's Japanese font the same check fails, which shows that the configuration decides
# what Wine is offered.
#   run_set_fonts_test.sh FONT-PROBE.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
probe=$1
if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: needs DISPLAY" >&2
    exit 77
fi
# A prefix that never sees this machine's other fonts (see scripts/run-set-fonts.sh).
export QUORVEL_WINEPREFIX=${QUORVEL_BUILD:-$root/build}/wine-run-set
source "$root/scripts/wine-env.sh"
source "$root/scripts/run-set-fonts.sh"

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

quorvel_run_set_fonts "$work/run-set"
echo "run set fonts: $(fc-list : family | sort | tr '\n' ' ')"
[ -n "$(fc-list :lang=ja family)" ] || fail "fontconfig finds no face for Japanese among the run set's fonts"
# Wine's own fonts reach it through the prefix, not through fontconfig.
marlett=$(for package in $("$root/scripts/setup" --list run); do dpkg -L "$package" 2>/dev/null; done |
    grep -m 1 '/marlett\.ttf$' || true)
[ -n "$marlett" ] || fail "no package of the run set installs Marlett"

# First the same fonts less those for Japanese; they are removed before the run set's turn.
without=$work/no-japanese
mkdir -p "$without/fonts"
sed "s|$work/run-set/|$without/|g" "$FONTCONFIG_FILE" >"$without/fonts.conf"
for file in "$work/run-set/fonts"/*; do
    fc-query -f '%{lang}\n' "$file" 2>/dev/null | grep -qw ja || cp -P "$file" "$without/fonts/"
done
FONTCONFIG_FILE=$without/fonts.conf quorvel_wine_prepare
if FONTCONFIG_FILE=$without/fonts.conf wine "$probe" >/dev/null 2>&1; then
    fail "every glyph is found without a Japanese font: Wine sees fonts beyond the configuration"
fi
rm -rf "$without"

status=0
wine "$probe" >"$work/faces" 2>&1 || status=$?
tr -d '\r' <"$work/faces"
[ "$status" -eq 0 ] || fail "Wine draws some of the program's text without glyphs (above)"

[ "$failures" -eq 0 ] || exit 1
echo "run set fonts: the window is readable"
