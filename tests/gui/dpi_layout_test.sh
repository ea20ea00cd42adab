#!/usr/bin/env bash
# Runs the DPI layout test (dpi_layout_tests.exe) at 96 and at 144 DPI, in a Wine prefix
# of its own whose LogPixels it sets, restarting that prefix's wineserver in between so
# that the new DPI takes effect. Keeps screenshots of both dialogs at each DPI, as
# quorvel-DPI-dpi-main.png and quorvel-DPI-dpi-options.png in the output folder.
#   dpi_layout_test.sh QUORVEL.EXE DPI_LAYOUT_TESTS.EXE OUTPUT-FOLDER
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
tests=$2
out=$3

source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and wine
source "$root/scripts/wine-env.sh"
# A prefix of its own: changing the DPI of the shared one would change every other test.
export WINEPREFIX=$out/wine-dpi
quorvel_wine_prepare
trap 'wineserver -k 2>/dev/null || true' EXIT

set_dpi() {
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  done
  # The system DPI is read once, when the wineserver's first program starts.
  wineserver -k 2>/dev/null || true
  wineserver -w
}

status=0
for dpi in 96 144; do
  set_dpi "$dpi"
  shots=$out/quorvel-$dpi-dpi
  rm -f "$shots"-*.bmp "$shots"-*.png
  echo "== $dpi DPI"
  QUORVEL_EXE=$quorvel QUORVEL_DPI=$dpi QUORVEL_SCREENSHOTS=$shots wine "$tests" || status=1
  for shot in "$shots"-*.bmp; do
    [ -s "$shot" ] || continue
    # PNG where ImageMagick is there; the BMP stays otherwise.
    if [ -x /usr/bin/convert ] && /usr/bin/convert "$shot" "${shot%.bmp}.png"; then
      rm -f "$shot"
      shot=${shot%.bmp}.png
    fi
    echo "screenshot: $shot"
  done
done
exit "$status"
