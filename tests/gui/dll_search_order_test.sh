#!/usr/bin/env bash
# The program restricts where DLLs come from before anything that loads DLLs by name: a
# relay trace of its own calls (Wine's +relay, limited to calls that return into the
# image of quorvel.exe) shows SetDefaultDllDirectories succeed before COM, the common controls, any window or
# message box and any LoadLibrary of the program's.
#   dll_search_order_test.sh QUORVEL.EXE
# Uses the X display in DISPLAY; exits 77 (skipped) when there is none.
set -euo pipefail

quorvel=$1
source "$(dirname "$0")/x11_test_lib.sh"
needs_display_and true
make_workspace

watched='CoInitialize CoInitializeEx OleInitialize InitCommonControls InitCommonControlsEx
  CreateDialogParamA CreateDialogParamW CreateDialogIndirectParamA CreateDialogIndirectParamW
  DialogBoxParamA DialogBoxParamW CreateWindowExA CreateWindowExW MessageBoxA MessageBoxW
  LoadLibraryA LoadLibraryW LoadLibraryExA LoadLibraryExW'
key='HKCU\Software\Wine\Debug'
relay_settings() {
  "$wine_run" reg "$@" >/dev/null 2>&1 </dev/null
}
restore_registry() {
  relay_settings delete "$key" /v RelayInclude /f || true
  relay_settings delete "$key" /v RelayFromInclude /f || true
}
trap 'restore_registry; rm -rf "$work"' EXIT
relay_settings add "$key" /v RelayInclude /d "SetDefaultDllDirectories;SetDllDirectoryW;$(echo $watched | tr ' ' ';')" /f
relay_settings add "$key" /v RelayFromInclude /d quorvel.exe /f

cp "$quorvel" "$work/quorvel.exe"
status=0
# wine-run would set its own WINEDEBUG.
(source "$root/scripts/wine-env.sh" && cd "$work" &&
  WINEDEBUG=-all,+relay wine ./quorvel.exe -e -t:abc -c -q 2>"$work/trace" >/dev/null </dev/null) ||
  status=$?
[ "$status" -eq 0 ] || fail "exit code $status"

# The program's image, where its own calls return to (Wine loads it at its preferred
# base); calls from Wine's DLLs, which RelayFromInclude does not hold back, return
# elsewhere.
header=$(i686-w64-mingw32-objdump -p "$quorvel")
base=$((16#$(awk '$1 == "ImageBase" {print $2}' <<<"$header")))
end=$((base + 16#$(awk '$1 == "SizeOfImage" {print $2}' <<<"$header")))

# "LINE THREAD FUNCTION" for each traced call of the program's, in order.
calls=$(grep -naE '^[0-9a-f]+:Call [A-Za-z0-9_]+\.[A-Za-z0-9_]+\(.* ret=[0-9a-f]+$' "$work/trace" |
  sed -E 's/^([0-9]+):([0-9a-f]+):Call [A-Za-z0-9_]+\.([A-Za-z0-9_]+)\(.* ret=([0-9a-f]+)$/\1 \2 \3 \4/' |
  while read -r line tid function ret; do
    [ $((16#$ret)) -ge "$base" ] && [ $((16#$ret)) -lt "$end" ] && echo "$line $tid $function"
  done || true)
restriction=$(grep -m 1 ' SetDefaultDllDirectories$' <<<"$calls") ||
  fail "SetDefaultDllDirectories was never called"
read -r at thread _ <<<"$restriction"
grep -aqE "^$thread:Ret  [A-Za-z0-9_]+\.SetDefaultDllDirectories\(\) retval=00000001" "$work/trace" ||
  fail "SetDefaultDllDirectories failed"
first=""
later=0
while read -r line tid function; do
  [ "$tid" = "$thread" ] || continue
  for name in $watched; do
    [ "$function" = "$name" ] || continue
    [ "$line" -gt "$at" ] || fail "$function came before the restriction"
    [ -n "$first" ] || first=$function
    later=$((later + 1))
  done
done <<<"$calls"
# The trace must have seen the start-up's COM and window calls for the order to mean
# anything.
[ "$later" -ge 3 ] || fail "the trace shows only $later of the watched calls"
echo "restricted first; then $later watched calls, the first $first"
