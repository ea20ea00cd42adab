# Sourced by the scripts that run Windows programs: a private 32-bit Wine prefix inside
# the build folder, whose ANSI code page is 932 (Japanese).
# QUORVEL_BUILD (default: build/ in the repository) chooses the build folder,
# QUORVEL_WINEPREFIX (default: wine/ in the build folder) the prefix.

quorvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QUORVEL_BUILD=${QUORVEL_BUILD:-$quorvel_root/build}
export WINEARCH=win32
export WINEDEBUG=-all
export WINEPREFIX=${QUORVEL_WINEPREFIX:-$QUORVEL_BUILD/wine}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine opens files with Japanese names only when glibc has a ja_JP.UTF-8 locale; a
# private one keeps the system unchanged.
export LOCPATH=$QUORVEL_BUILD/locale
if [ ! -e "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$LOCPATH"
  localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" 2>/dev/null || true
fi
# The shell itself cannot take a locale from LOCPATH set at run time; its children can.
{ export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8; } 2>/dev/null

quorvel_wine_prepare() {
  if [ ! -e "$WINEPREFIX/.quorvel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Without a window manager every DestroyWindow waits for one; unmanaged windows do not.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.quorvel-ready"
  fi
  quorvel_wine_fonts
}

# Debian's Wine does not look in the folder where fonts-wine puts Wine's own fonts (Marlett
# draws the caption buttons, as letters without it); the prefix names that folder once
# fonts-wine is there.
quorvel_wine_fonts() {
  [ ! -e "$WINEPREFIX/.quorvel-fonts" ] || return 0
  local marlett
  marlett=$(dpkg -L fonts-wine 2>/dev/null | grep -m 1 '/marlett\.ttf$') || return 0
  local folder=${marlett%/*}
  wine reg add 'HKCU\Software\Wine\Fonts' /v Path /d "Z:${folder//\//\\}" /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quorvel-fonts"
}

# Starts a private Xvfb on a free display when none is set; sets DISPLAY and
# quorvel_xvfb_pid (empty when a display was already there).
quorvel_xvfb_pid=""
quorvel_ensure_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  # A wineserver left from another display would keep its windows there.
  wineserver -k 2>/dev/null || true
  local number_file=$QUORVEL_BUILD/xvfb-display
  mkdir -p "$QUORVEL_BUILD"
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  quorvel_xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(tr -d '[:space:]' <"$number_file")
}

quorvel_stop_display() {
  wineserver -k 2>/dev/null || true
  [ -z "$quorvel_xvfb_pid" ] || kill "$quorvel_xvfb_pid" 2>/dev/null || true
}
